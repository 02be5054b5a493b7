// A form: a top-level window built from its class's chain of definitions.
#pragma once

#include <memory>
#include <vector>

#include "platform/definitions/FormTree.h"
#include "platform/widgets/Actions.h"
#include "platform/widgets/Control.h"
#include "platform/widgets/FormClass.h"

class QEventLoop;
class TMainMenu;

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

// How a modal form was closed: ShowModal returns it.
using TModalResult = int;
constexpr TModalResult mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5,
                       mrYes = 6, mrNo = 7, mrClose = 8;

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

  // The menu bar, shown above the client area: the window grows by the bar's height, while
  // ClientWidth, ClientHeight and the controls' positions stay as designed.
  TMainMenu* Menu() const { return menu_; }
  void SetMenu(TMainMenu* menu);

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

  // Shows the form as a dialog over the active window, which stays inert until the form
  // closes, and returns how it was closed: the ModalResult set, or mrCancel when the form was
  // closed without one. Throws std::logic_error when the form is already shown.
  TModalResult ShowModal();
  bool Modal() const { return modalLoop_ != nullptr; }
  TModalResult ModalResult() const { return modalResult_; }
  // While the form is modal, a result other than mrNone closes it and ends ShowModal.
  void SetModalResult(TModalResult result);

  // Runs the action whose shortcut this is, looking through the form's action lists in
  // creation order, then the menu item (ShortCutMenuItems); true when one ran. The first with
  // the shortcut takes it, even when it is disabled and does nothing. The form's window calls
  // it for every key pressed while it is active.
  bool IsShortCut(TShortCut shortCut);
  // The form's action lists, in the order shortcuts are looked up.
  std::vector<TActionList*> ActionLists() const;

  // Doubtful but harmless findings of the last Load (an action no shortcut can reach), as
  // positioned messages for the definition checker.
  const std::vector<def::Diagnostic>& LoadWarnings() const { return loadWarnings_; }

  // Builds the form from its class's definitions: for the application and tests; forms are
  // normally made with Application.CreateForm. Throws FormLoadError; the form is then unusable
  // and must be deleted.
  void Load(const FormClass& cls);
  // Runs OnCreate, handing an exception to the application's handler.
  void DoCreate();

 protected:
  void CaptionChanged() override;
  void ApplyBounds() override;
  int WidgetClientTop() const override;
  void Paint(QPainter& painter) override;

 private:
  friend class FormWidget;
  friend class TMainMenu;
  // The menu bar changed height or content: the bar, the window and the children placed again.
  void MenuBarChanged();
  void WidgetShown();
  void WidgetClosed();
  void PlaceOnScreen();
  // Places a centred window again when its frame turns out other than it was placed with.
  void FrameMayHaveChanged();
  void EndModal();

  const FormClass* class_ = nullptr;
  TMainMenu* menu_ = nullptr;
  TPosition position_ = poDesigned;
  int pixelsPerInch_ = 96;
  int textHeight_ = 13;
  bool placed_ = false;
  // The frame size the window was centred with.
  int placedFrameWidth_ = 0;
  int placedFrameHeight_ = 0;
  TModalResult modalResult_ = mrNone;
  QEventLoop* modalLoop_ = nullptr;
  // Shared with a running ShowModal, which must not touch the form once it is freed.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  std::vector<def::Diagnostic> loadWarnings_;
};

// Makes a form of class T that the caller owns, builds it and runs its OnCreate. Throws
// FormLoadError when the definitions are wrong.
template <class T>
std::unique_ptr<T> MakeForm() {
  auto form = std::make_unique<T>(nullptr);
  form->Load(T::Class());
  form->DoCreate();
  return form;
}
