// A form class as the builder sees it: its definition, its parent form class, and the tables of
// published fields (components it reaches by name) and handlers (methods definitions bind).
#pragma once

#include <any>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/widgets/Component.h"

class TForm;

struct FormClass {
  // A place in the program's source, for messages. Taken with the compilers' __builtin_FILE and
  // __builtin_LINE, which every compiler that builds the library has (std::source_location is
  // missing from some of them).
  struct CodePlace {
    const char* file = "";
    unsigned line = 0;  // 0: unknown
  };
  struct Field {
    std::string name;
    std::string typeName;  // the component class the field holds, for messages
    // Stores the component in the field; false when it is not of the field's class.
    std::function<bool(TForm&, TComponent*)> bind;
    CodePlace declaredAt;  // the .Field call, for messages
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
  // Methods this class declares under the name of a handler an ancestor lets descendants rebind
  // (PADRAO_REBINDABLE_HANDLERS) without publishing them: the definitions bind the ancestor's
  // method, so these are never called. The builder warns of each.
  std::vector<std::string> unpublishedHandlers;

  // Looked up here and in the ancestors; names compare without case.
  const Handler* FindHandler(const std::string& name) const;
  const Field* FindField(const std::string& name) const;
  std::vector<std::string> HandlerNames() const;
  // Where the class's own .Handler entry stands among its ancestors': the nearest ancestor
  // (or the class) that publishes `name`, or nullptr.
  const FormClass* Publisher(const std::string& name) const;
  // This class and its ancestors, the oldest first; cut short after def::kMaxChainLength + 1
  // classes, which the builder refuses.
  std::vector<const FormClass*> Chain() const;
};

namespace form_class_detail {

template <class M>
struct MemberOf;
template <class R, class C>
struct MemberOf<R C::*> {
  using type = C;
};

// Adds to `names` what C's PADRAO_REBINDABLE_HANDLERS, and its ancestors', find redeclared in D.
template <class D, class C>
void RedeclaredHandlers(std::vector<std::string>& names) {
  if constexpr (requires { C::template PadraoRedeclaredHandlers<D>(names); })
    C::template PadraoRedeclaredHandlers<D>(names);
}

// Names of `declared` the class does not publish itself.
std::vector<std::string> Unpublished(std::vector<std::string> declared,
                                     const std::vector<FormClass::Handler>& handlers);

}  // namespace form_class_detail

// In the body of a form class C derived from Base: the handlers C publishes that a descendant
// may rebind by declaring a method of the same name and publishing it with .Handler. A
// descendant that declares one but does not publish it is reported by the builder, as the
// definitions would still call C's method.
//   PADRAO_REBINDABLE_HANDLERS(TFPadrao, actOkExecute, actCancelarExecute)
#define PADRAO_REBINDABLE_HANDLERS(Base, ...)                             \
  template <class PadraoD>                                                \
  static void PadraoRedeclaredHandlers(std::vector<std::string>& names) { \
    ::form_class_detail::RedeclaredHandlers<PadraoD, Base>(names);        \
    PADRAO_FOR_EACH_(PADRAO_REDECLARED_HANDLER_, __VA_ARGS__)             \
  }                                                                       \
  static_assert(true)

// D declares `name` itself when its address names D, or cannot be taken: D declares overloads
// of it, or makes it private.
#define PADRAO_REDECLARED_HANDLER_(name)                                                         \
  if constexpr (!requires { &PadraoD::name; })                                                   \
    names.push_back(#name);                                                                      \
  else if constexpr (std::is_same_v<                                                             \
                         typename ::form_class_detail::MemberOf<decltype(&PadraoD::name)>::type, \
                         PadraoD>)                                                               \
    names.push_back(#name);

// PADRAO_FOR_EACH_(m, a, b, c) gives m(a) m(b) m(c), for up to 256 arguments.
#define PADRAO_FOR_EACH_(m, ...) __VA_OPT__(PADRAO_EXPAND_(PADRAO_FOR_EACH_STEP_(m, __VA_ARGS__)))
#define PADRAO_FOR_EACH_STEP_(m, first, ...) \
  m(first) __VA_OPT__(PADRAO_FOR_EACH_AGAIN_ PADRAO_PARENS_(m, __VA_ARGS__))
#define PADRAO_FOR_EACH_AGAIN_() PADRAO_FOR_EACH_STEP_
#define PADRAO_PARENS_ ()
#define PADRAO_EXPAND_(...) \
  PADRAO_EXPAND4_(PADRAO_EXPAND4_(PADRAO_EXPAND4_(PADRAO_EXPAND4_(__VA_ARGS__))))
#define PADRAO_EXPAND4_(...) \
  PADRAO_EXPAND3_(PADRAO_EXPAND3_(PADRAO_EXPAND3_(PADRAO_EXPAND3_(__VA_ARGS__))))
#define PADRAO_EXPAND3_(...) \
  PADRAO_EXPAND2_(PADRAO_EXPAND2_(PADRAO_EXPAND2_(PADRAO_EXPAND2_(__VA_ARGS__))))
#define PADRAO_EXPAND2_(...) \
  PADRAO_EXPAND1_(PADRAO_EXPAND1_(PADRAO_EXPAND1_(PADRAO_EXPAND1_(__VA_ARGS__))))
#define PADRAO_EXPAND1_(...) __VA_ARGS__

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

  // C names its registered class in C::kClassName. `file` and `line` are the caller's place,
  // which a message about the field shows.
  template <class C>
  FormClassBuilder& Field(std::string name, C* TF::*member, const char* file = __builtin_FILE(),
                          unsigned line = __builtin_LINE()) {
    cls_.fields.push_back({std::move(name),
                           C::kClassName,
                           [member](TForm& form, TComponent* component) {
                             auto* typed = dynamic_cast<C*>(component);
                             if (!typed) return false;
                             static_cast<TF&>(form).*member = typed;
                             return true;
                           },
                           {file, line}});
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

  FormClass Build() {
    std::vector<std::string> redeclared;
    form_class_detail::RedeclaredHandlers<TF, TF>(redeclared);
    cls_.unpublishedHandlers = form_class_detail::Unpublished(std::move(redeclared), cls_.handlers);
    return std::move(cls_);
  }

 private:
  FormClass cls_;
};
