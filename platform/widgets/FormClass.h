// A form class as the builder sees it: its definition, its parent form class, and the tables of
// published fields (components it reaches by name) and handlers (methods definitions bind).
#pragma once

#include <any>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/widgets/Component.h"

class TForm;

struct FormClass {
  struct Field {
    std::string name;
    std::string typeName;  // the component class the field holds, for messages
    // Stores the component in the field; false when it is not of the field's class.
    std::function<bool(TForm&, TComponent*)> bind;
  };
  struct Handler {
    std::string name;
    std::string eventType;  // the event type the method fits: "TNotifyEvent", "TCloseEvent", ...
    // Makes the bound handler: a std::function of eventType's type.
    std::function<std::any(TForm&)> make;
  };

  std::string className;  // "TFPadrao"
  // Makes an unloaded instance of the C++ class, for tools that build every form class.
  std::function<TForm*(TComponent* owner)> create;
  const FormClass* parent = nullptr;  // nullptr: derives straight from TForm
  std::string formName;               // "FPadrao"
  std::string_view definitionFile;    // "FPadrao.form"
  std::string_view definitionText;
  std::vector<Field> fields;
  std::vector<Handler> handlers;

  // Looked up here and in the ancestors; names compare without case.
  const Handler* FindHandler(const std::string& name) const;
  const Field* FindField(const std::string& name) const;
  std::vector<std::string> HandlerNames() const;
  // This class and its ancestors, the oldest first; cut short after def::kMaxChainLength + 1
  // classes, which the builder refuses.
  std::vector<const FormClass*> Chain() const;
};

// Describes a form class TF: its name, its parent's FormClass (nullptr for a direct TForm
// descendant), its definition, and its published fields and handlers.
template <class TF>
class FormClassBuilder {
 public:
  FormClassBuilder(std::string className, const FormClass* parent, std::string_view file,
                   std::string_view text) {
    cls_.className = std::move(className);
    cls_.create = [](TComponent* owner) -> TForm* { return new TF(owner); };
    cls_.parent = parent;
    cls_.definitionFile = file;
    cls_.definitionText = text;
    // The form's name is the file's name without ".form".
    cls_.formName = std::string(file.substr(0, file.rfind('.')));
  }

  // C names its registered class in C::kClassName.
  template <class C>
  FormClassBuilder& Field(std::string name, C* TF::*member) {
    cls_.fields.push_back(
        {std::move(name), C::kClassName, [member](TForm& form, TComponent* component) {
           auto* typed = dynamic_cast<C*>(component);
           if (!typed) return false;
           static_cast<TF&>(form).*member = typed;
           return true;
         }});
    return *this;
  }

  // A method taking the sender and the event's own arguments (TCloseAction&, bool& ...); it
  // binds to events of the matching type.
  template <class... Args>
  FormClassBuilder& Handler(std::string name, void (TF::*method)(TObject*, Args...)) {
    using E = std::function<void(TObject*, Args...)>;
    cls_.handlers.push_back(
        {std::move(name), EventTypeName<E>::value, [method](TForm& form) -> std::any {
           TF* self = &static_cast<TF&>(form);
           return E([self, method](TObject* sender, Args... args) {
             (self->*method)(sender, std::forward<Args>(args)...);
           });
         }});
    return *this;
  }

  FormClass Build() { return std::move(cls_); }

 private:
  FormClass cls_;
};
