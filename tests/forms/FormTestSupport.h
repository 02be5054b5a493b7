// Forms for tests: a standard form class built from a definition written inline in the test,
// created as the application creates forms (loaded, then OnCreate).
#pragma once

#include <QImage>
#include <QWidget>
#include <memory>
#include <string_view>

#include "forms/UPadrao.h"
#include "testing/FormTester.h"

// A test form class deriving from TF's class, with its own definition text.
template <class TF>
FormClass TestFormClass(std::string className, std::string_view file, std::string_view text) {
  return formtest::ClassWithDefinition<TF>(std::move(className), file, text);
}

template <class TF>
std::unique_ptr<TF> CreateForm(const FormClass& cls = TF::Class()) {
  return formtest::MakeFormOf<TF>(cls);
}

// What the form's window shows, as a person would see it.
inline QImage Screenshot(const TForm& form) { return form.Widget()->grab().toImage(); }

inline QRgb Rgb(int r, int g, int b) { return qRgb(r, g, b); }
