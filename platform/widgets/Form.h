// A form: a top-level window built from its class's chain of definitions.
#pragma once

#include "platform/widgets/Control.h"
#include "platform/widgets/FormClass.h"

enum TPosition {
  poDesigned,
  poDefault,
  poDefaultPosOnly,
  poDefaultSizeOnly,
  poScreenCenter,
  poDesktopCenter,
  poMainFormCenter,
  poOwnerFormCenter
};

class TForm : public TControl {
 public:
  static constexpr const char* kClassName = "TForm";
  explicit TForm(TComponent* owner);
  ~TForm() override;

  // The form class's name once the form is loaded ("TFMenu"), "TForm" before.
  std::string ClassName() const override;
  const FormClass* Class() const { return class_; }

  // A form's Left and Top place its window (frame included); Width and Height, like
  // ClientWidth and ClientHeight, are the size of its client area: the window system's frame
  // lies outside.
  void SetClientWidth(int width) { SetWidth(width); }
  void SetClientHeight(int height) { SetHeight(height); }

  TPosition Position() const { return position_; }
  void SetPosition(TPosition position) { position_ = position; }
  // What the definition was designed for: form font text height and screen resolution.
  int PixelsPerInch() const { return pixelsPerInch_; }
  void SetPixelsPerInch(int ppi);
  int TextHeight() const { return textHeight_; }
  void SetTextHeight(int height) { textHeight_ = height; }

  TNotifyEvent OnCreate;  // after every component is created and loaded
  TNotifyEvent OnShow;    // each time the form goes from hidden to shown

  void Show();
  void Hide();
  // Closes the window as its close button does.
  void Close();
  bool Showing() const;
  void SetVisible(bool visible) override;

  // Builds the form from its class's definitions: for the application and tests; forms are
  // normally made with Application.CreateForm. Throws FormLoadError; the form is then unusable
  // and must be deleted.
  void Load(const FormClass& cls);
  // Runs OnCreate, handing an exception to the application's handler.
  void DoCreate();

 protected:
  void CaptionChanged() override;
  void ApplyBounds() override;
  void Paint(QPainter& painter) override;

 private:
  friend class FormWidget;
  void WidgetShown();
  void WidgetClosed();
  void PlaceOnScreen();

  const FormClass* class_ = nullptr;
  TPosition position_ = poDesigned;
  int pixelsPerInch_ = 96;
  int textHeight_ = 13;
  bool placed_ = false;
  bool centredWithFrame_ = false;
};
