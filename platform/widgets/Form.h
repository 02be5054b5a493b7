// A form: a top-level window built from its class's chain of definitions.
#pragma once

#include <functional>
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

// The window's frame: sizeable, fixed size (bsSingle), a fixed-size dialog without minimise and
// maximise buttons (bsDialog), or no frame at all (bsNone).
enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog };

// What closing a form does, as OnClose may change it: nothing (caNone), hide it (caHide, the
// default), free it (caFree) or minimise it (caMinimize).
enum TCloseAction { caNone, caHide, caFree, caMinimize };
using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;
// Asked before a form closes; a handler that sets CanClose to false keeps it open.
using TCloseQueryEvent = std::function<void(TObject* Sender, bool& CanClose)>;

template <>
struct EventTypeName<TCloseEvent> {
  static constexpr const char* value = "TCloseEvent";
};
template <>
struct EventTypeName<TCloseQueryEvent> {
  static constexpr const char* value = "TCloseQueryEvent";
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

  // Where the window first appears: at Left and Top (poDesigned); where the window system puts
  // it (poDefault, poDefaultPosOnly); with the default size of a new window (poDefault,
  // poDefaultSizeOnly); centred on the screen, the desktop, the main form or the owner form (a
  // form that is not shown, or is this one, gives the screen's centre).
  TPosition Position() const { return position_; }
  void SetPosition(TPosition position);
  TFormBorderStyle BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(TFormBorderStyle style);
  // What the definition was designed for: form font text height and screen resolution.
  int PixelsPerInch() const { return pixelsPerInch_; }
  void SetPixelsPerInch(int ppi);
  int TextHeight() const { return textHeight_; }
  void SetTextHeight(int height) { textHeight_ = height; }

  TNotifyEvent OnCreate;  // after every component is created and loaded
  TNotifyEvent OnShow;    // each time the form goes from hidden to shown
  // Asked first when the form is to close: by its close button, Close, or a ModalResult ending
  // ShowModal. A handler that refuses, or throws, keeps the form open.
  TCloseQueryEvent OnCloseQuery;
  // Then told, with caHide, and may change what closing does. The main form's closing (anything
  // but caNone) ends the application. caFree frees only a form the application owns (made by
  // Application.CreateForm), once control is back in the event loop it was closed from; a form
  // its caller owns (MakeForm, or made directly) is hidden instead, as its owner frees it.
  TCloseEvent OnClose;

  void Show();
  // Hides the form without asking: a modal form's ShowModal ends.
  void Hide();
  // Closes the form as its close button does, asking OnCloseQuery and OnClose; a modal form ends
  // ShowModal with mrCancel.
  void Close();
  // Runs OnCloseQuery: whether the form may close. A handler that throws refuses, and the
  // exception goes to the application's handler.
  bool CloseQuery();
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

  // The control with the keyboard focus while the form is shown; otherwise the control to take
  // it when the form is next shown (without one, the first in Tab order). Throws
  // std::invalid_argument for a control that is not on this form.
  TControl* ActiveControl() const;
  void SetActiveControl(TControl* control);
  // The controls Tab visits, in order: each parent's controls by TabOrder, each control before
  // the controls inside it; only tab stops that can take the focus now.
  std::vector<TControl*> TabStops() const;
  // Moves the focus to the next (or previous) tab stop after the focused control, wrapping
  // round; false when there is none.
  bool SelectNext(bool forward);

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
  void Loaded() override;

 private:
  friend class FormWidget;
  friend class TMainMenu;
  // The menu bar changed height or content: the bar, the window and the children placed again.
  void MenuBarChanged();
  void WidgetShown();
  // The window's close button: closes as Close does.
  void WidgetCloseRequested();
  // Asks the handlers and carries out the close action; `result` ends a modal form.
  bool TryClose(TModalResult result);
  // Frees the form once control is back in the event loop that is running now.
  void Release();
  void ApplyBorderStyle();
  void ApplyFixedSize();
  bool PositionAutomatic() const;
  void FocusFirstControl();
  // Every control of the form in Tab order, tab stops or not.
  void CollectInTabOrder(const TControl& parent, std::vector<TControl*>& out) const;
  void PlaceOnScreen();
  // Places a centred window again when its frame turns out other than it was placed with.
  void FrameMayHaveChanged();
  void EndModal();

  const FormClass* class_ = nullptr;
  TMainMenu* menu_ = nullptr;
  TPosition position_ = poDesigned;
  TFormBorderStyle borderStyle_ = bsSizeable;
  // Where Left and Top stood when the window system placed the window (poDefault,
  // poDefaultPosOnly): until code moves the form, the window stays where it was put.
  int automaticLeft_ = 0, automaticTop_ = 0;
  bool restyling_ = false;
  bool closing_ = false;
  // Set while Qt shows the window, with the show handlers running.
  bool showingWindow_ = false;
  TControl* activeControl_ = nullptr;
  // Gone with the control (whose widget it is), so a freed control is never focused.
  QPointer<QWidget> activeWidget_;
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
