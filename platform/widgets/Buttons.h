// Buttons over Qt's own: the push button, the check box and the radio button, the captioned
// group box that holds controls, and the radio group that makes its radio buttons from a list of
// strings. Focus, Space to press, accelerators and screen readers work as Qt does them.
#pragma once

#include <memory>
#include <string>

#include "platform/widgets/Actions.h"
#include "platform/widgets/Control.h"
#include "platform/widgets/Form.h"
#include "platform/widgets/Strings.h"

class QAbstractButton;
class QCheckBox;
class QGroupBox;
class QPushButton;
class QRadioButton;
class QWidget;

// A button that takes the focus. '&' in the caption marks the accelerator; "&&" is a literal
// '&'. With an action, its caption, enabled state, visibility and hint follow the action, and a
// click runs it.
class TButton : public TControl, private TActionClient {
 public:
  explicit TButton(TComponent* owner);
  ~TButton() override;
  static constexpr const char* kClassName = "TButton";
  std::string ClassName() const override { return kClassName; }

  // Enter pressed anywhere in the form presses the default button, unless an action of the
  // form takes Enter, the focus is on another button (which Enter presses) or on a control that
  // takes Enter itself (a memo).
  bool Default() const { return default_; }
  void SetDefault(bool value);
  // Esc pressed anywhere in the form presses the cancel button, unless an action takes Esc.
  bool Cancel() const { return cancel_; }
  void SetCancel(bool value) { cancel_ = value; }
  // A click sets the form's ModalResult to this, other than mrNone: a modal form closes.
  TModalResult ModalResult() const { return modalResult_; }
  void SetModalResult(TModalResult result) { modalResult_ = result; }
  TAction* Action() const { return action_; }
  void SetAction(TAction* action);
  bool TabStop() const;
  void SetTabStop(bool value);

  // Runs by a click when the button shows no action.
  TNotifyEvent OnClick;
  // Does what a click does: sets the form's ModalResult, then runs the action or OnClick.
  void Click();

  QPushButton* Button() const;

 protected:
  void CaptionChanged() override;
  void ColorChanged() override;
  void FontChanged() override;

 private:
  void ActionChanged() override;
  void ActionFreed() override { action_ = nullptr; }
  bool default_ = false;
  bool cancel_ = false;
  TModalResult modalResult_ = mrNone;
  TAction* action_ = nullptr;
};

enum TCheckBoxState { cbUnchecked, cbChecked, cbGrayed };

// A box the user checks and clears; with AllowGrayed, clicks also reach the grayed state
// (unchecked, checked, grayed, unchecked...).
class TCheckBox : public TControl {
 public:
  explicit TCheckBox(TComponent* owner);
  ~TCheckBox() override;
  static constexpr const char* kClassName = "TCheckBox";
  std::string ClassName() const override { return kClassName; }

  bool Checked() const { return State() == cbChecked; }
  void SetChecked(bool value) { SetState(value ? cbChecked : cbUnchecked); }
  TCheckBoxState State() const;
  // Code may set cbGrayed whether or not AllowGrayed lets the user reach it.
  void SetState(TCheckBoxState state);
  bool AllowGrayed() const { return allowGrayed_; }
  void SetAllowGrayed(bool value) { allowGrayed_ = value; }
  bool TabStop() const;
  void SetTabStop(bool value);

  // The user changed the state (a click, Space or the accelerator); setting it in code does not
  // run it.
  TNotifyEvent OnClick;

  QCheckBox* Box() const;

 protected:
  void CaptionChanged() override;
  void ColorChanged() override;
  void FontChanged() override;

 private:
  bool allowGrayed_ = false;
};

// One of several choices: checking a radio button clears the others of the same parent control.
class TRadioButton : public TControl {
 public:
  explicit TRadioButton(TComponent* owner);
  ~TRadioButton() override;
  static constexpr const char* kClassName = "TRadioButton";
  std::string ClassName() const override { return kClassName; }

  bool Checked() const;
  // Checking clears the other radio buttons of the parent; code may also clear the checked one.
  void SetChecked(bool value);
  bool TabStop() const;
  void SetTabStop(bool value);

  // The user checked the button (a click, the arrow keys, Space or the accelerator).
  TNotifyEvent OnClick;

  QRadioButton* Button() const;

 protected:
  void CaptionChanged() override;
  void ColorChanged() override;
  void FontChanged() override;
};

// A frame with a caption at its top, holding other controls; aligned children lie in the
// client area under the caption.
class TGroupBox : public TControl {
 public:
  explicit TGroupBox(TComponent* owner);
  static constexpr const char* kClassName = "TGroupBox";
  std::string ClassName() const override { return kClassName; }

  TRect ClientRect() const override;

  QGroupBox* Box() const;

 protected:
  void CaptionChanged() override;
  void ColorChanged() override;
  void FontChanged() override;
};

// A group box of radio buttons made from Items, one per string, laid out in Columns (filled
// top to bottom, then left to right).
class TRadioGroup : public TGroupBox {
 public:
  explicit TRadioGroup(TComponent* owner);
  ~TRadioGroup() override;
  static constexpr const char* kClassName = "TRadioGroup";
  std::string ClassName() const override { return kClassName; }

  // One radio button per string; changing the list changes the buttons.
  TStrings& Items() { return *items_; }
  const TStrings& Items() const { return *items_; }
  // The checked item, -1 for none. Code outside 0..Count-1 gets std::out_of_range; while the
  // group loads, an index waits until the items it needs exist.
  int ItemIndex() const;
  void SetItemIndex(int index);
  int Columns() const { return columns_; }
  void SetColumns(int columns);

  // The user checked another item.
  TNotifyEvent OnClick;

  // The radio button of item `index`, for tests and screen readers.
  QRadioButton* ItemButton(int index) const;
  void Loaded() override;

 protected:
  void Resized() override { ArrangeButtons(); }
  void FontChanged() override;

 private:
  friend class RadioGroupItems;
  void ArrangeButtons();
  void ApplyPendingIndex();
  void UpdateFocusProxy();
  void ItemClicked(QAbstractButton* button);
  std::unique_ptr<TStrings> items_;
  int columns_ = 1;
  int pendingIndex_ = -1;
  int lastIndex_ = -1;
};

// The form's key handling for Enter and Esc once its actions did not take the key: presses the
// button Enter or Esc stands for. `focus` is the widget the key was pressed in. True when a
// button was pressed, or the key is the focused control's own.
bool PressDialogButton(TForm& form, QWidget* focus, bool escape);
