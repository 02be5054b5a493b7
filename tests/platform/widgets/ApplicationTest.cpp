// The application object: default title, the default exception handler, and the event loop that
// ends when the main form closes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QEventLoop>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>

#include "platform/widgets/Application.h"
#include "platform/widgets/Controls.h"

namespace {

// Checks the global Application object: the title derived from a program path, what happens when
// an event handler throws, and when Run returns. The title cases need no application; the others
// use a fixture that calls Initialize before the test and Shutdown after it. Forms come from
// definition text in a static member of TFApp, which a test can change before CreateForm. Steps
// that must happen while an event loop runs are queued with zero-delay timers before the loop
// starts.
struct TitleCase {
  const char* path;
  const char* title;
};

class DefaultTitle : public testing::TestWithParam<TitleCase> {};

TEST_P(DefaultTitle, ComesFromTheProgramFileName) {
  EXPECT_EQ(TitleFromProgramPath(GetParam().path), GetParam().title);
}

INSTANTIATE_TEST_SUITE_P(Names, DefaultTitle,
                         testing::Values(TitleCase{"MyTool.exe", "Mytool"},
                                         TitleCase{"/usr/bin/padrao", "padrao"},
                                         TitleCase{"./MyTool.bin", "Mytool"},
                                         TitleCase{"my.tool.v2.bin", "my"}, TitleCase{"ABC", "Abc"},
                                         TitleCase{"aBC", "abc"},
                                         TitleCase{"/opt/v1.2/Prog", "Prog"},
                                         TitleCase{"\xC3\x89"
                                                   "COLE.bin",
                                                   "\xC3\x89"
                                                   "cole"},
                                         TitleCase{"\xC3\xA9LAN", "\xC3\xA9lan"},
                                         TitleCase{".hidden", ""}, TitleCase{"", ""}));

// A form class made for these tests, with a handler that throws on demand.
class TFApp : public TForm {
 public:
  explicit TFApp(TComponent* owner) : TForm(owner) {}
  static inline std::string definition;
  static inline const char* failure = nullptr;
  // The class is built again on each call, so a definition changed by a test counts from the next
  // call on.
  static const FormClass& Class() {
    static FormClass cls;
    cls = FormClassBuilder<TFApp>("TFApp", nullptr, "FApp.form", definition)
              .Handler("FormShow", &TFApp::FormShow)
              .Build();
    return cls;
  }
  int shows = 0;
  // The count goes up before the throw, so a show whose handler fails is counted too.
  void FormShow(TObject*) {
    ++shows;
    if (failure) throw std::runtime_error(failure);
  }
};

constexpr const char* kAppForm = R"(object FApp: TFApp
  Caption = 'App'
  ClientWidth = 200
  ClientHeight = 100
  OnShow = FormShow
end
)";

class ApplicationTest : public testing::Test {
 protected:
  void SetUp() override {
    Application.Initialize();
    TFApp::definition = kAppForm;
    TFApp::failure = nullptr;
  }
  void TearDown() override {
    // The box is a widget, so it must be deleted while the application still exists. Deleting a
    // null pointer does nothing.
    delete Application.ErrorBox();
    Application.Shutdown();
  }
};

TEST_F(ApplicationTest, ThrowingHandlerShowsOneErrorBoxAndTheLoopGoesOn) {
  TFApp* form = nullptr;
  Application.CreateForm(form);
  ASSERT_NE(form, nullptr);
  TFApp::failure = "disk on fire";
  QEventLoop loop;
  bool after = false;
  QTimer::singleShot(0, [&] {
    form->Show();  // throws inside Qt's show event
    // Without this the second Show would bring no new show event, and the handler would not run
    // again.
    form->Hide();
    TFApp::failure = "second failure";
    form->Show();  // throws again while the first box is open
  });
  QTimer::singleShot(0, [&] {
    after = true;
    loop.quit();
  });
  loop.exec();
  EXPECT_TRUE(after);
  EXPECT_EQ(form->shows, 2);
  QMessageBox* box = Application.ErrorBox();
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->isVisible());
  EXPECT_EQ(box->text(), "disk on fire");
  EXPECT_EQ(box->windowTitle().toStdString(), Application.Title());
  EXPECT_EQ(box->icon(), QMessageBox::Critical);
  int boxes = 0;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (qobject_cast<QMessageBox*>(w) && w->isVisible()) ++boxes;
  EXPECT_EQ(boxes, 1);
}

TEST_F(ApplicationTest, ClosingTheMainFormEndsRunEvenWithOtherFormsOpen) {
  TFApp* main = nullptr;
  TFApp* other = nullptr;
  Application.CreateForm(main);
  Application.CreateForm(other);
  ASSERT_EQ(Application.MainForm(), main);
  // Run frees the forms, so main and other dangle after it; a QPointer turns null when its widget
  // is destroyed and can still be checked.
  QPointer<QWidget> mainWindow = main->Widget(), otherWindow = other->Widget();
  other->Show();
  QTimer::singleShot(0, [&] {
    EXPECT_TRUE(main->Showing());
    EXPECT_EQ(main->shows, 1);
    main->Close();
  });
  EXPECT_EQ(Application.Run(), 0);
  // Run frees every form it owns.
  EXPECT_TRUE(mainWindow.isNull());
  EXPECT_TRUE(otherWindow.isNull());
}

TEST_F(ApplicationTest, AMainFormThatCannotBeBuiltIsReportedAndRunFails) {
  TFApp::definition = "object FApp: TFApp\n  Colour = clRed\nend\n";
  TFApp* form = nullptr;
  Application.CreateForm(form);
  EXPECT_EQ(form, nullptr);
  QMessageBox* box = Application.ErrorBox();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->text().toStdString(),
            "FApp.form:2:3: unknown property TFApp.Colour (did you mean Color?)");
  // Queued before Run, since a later statement could not close the box while Run waits.
  QTimer::singleShot(0, [box] { box->close(); });
  EXPECT_EQ(Application.Run(), 1);
}

}  // namespace
