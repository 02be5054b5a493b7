#include "platform/widgets/Builder.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <stdexcept>

#include "platform/definitions/Diagnostics.h"
#include "platform/definitions/Merge.h"
#include "platform/definitions/Names.h"
#include "platform/definitions/Reader.h"
#include "platform/definitions/Stream.h"
#include "platform/definitions/StreamChain.h"
#include "platform/definitions/TreePrinter.h"
#include "platform/widgets/Form.h"
#include "platform/widgets/Menus.h"
#include "platform/widgets/TextMetrics.h"

namespace {

std::string JoinDiagnostics(const std::vector<def::Diagnostic>& diagnostics) {
  std::string text;
  for (const auto& d : diagnostics) {
    if (!text.empty()) text += '\n';
    text += d.ToString();
  }
  return text;
}

// "1 string", "3 strings".
std::string Count(std::size_t n, const std::string& noun) {
  return std::to_string(n) + " " + noun + (n == 1 ? "" : "s");
}

// What a value is, for "expects X, found Y" messages.
std::string Describe(const def::Value& v) {
  switch (v.kind) {
    case def::Value::Kind::Integer:
      return "the number " + std::to_string(v.integer);
    case def::Value::Kind::String:
      // A string may hold spaces, so the message's own cutting of long words does not reach it.
      return "the string '" + def::Printable(v.text) + "'";
    case def::Value::Kind::Identifier:
      return "the identifier " + v.text;
    case def::Value::Kind::Set:
      return "a set";
    case def::Value::Kind::Collection:
      return "a collection";
    case def::Value::Kind::StringList:
      return "a list of " + Count(v.strings.size(), "string");
    case def::Value::Kind::Float:
      return "the number " + def::PrintFloat(v.real);
    case def::Value::Kind::Binary:
      return "binary data of " + Count(v.bytes.size(), "byte");
  }
  return "a value";
}

// "a TActionList"; "a TMainMenu, a TPopupMenu or a TMenuItem".
std::string ContainerNames(const ClassInfo& info) {
  std::string text;
  for (std::size_t i = 0; i < info.containers.size(); ++i) {
    if (i > 0) text += i + 1 == info.containers.size() ? " or " : ", ";
    text += "a " + info.containers[i].className;
  }
  return text;
}

std::vector<std::string> EnumNames(const EnumType& type) {
  std::vector<std::string> names;
  for (const auto& v : type.values) names.push_back(v.first);
  return names;
}

class Builder {
 public:
  // `headers`: where each definition of the class's chain begins, ancestors first.
  Builder(TForm& form, const FormClass& cls, const ClassRegistry& registry,
          std::vector<def::SourcePos> headers)
      : form_(form),
        cls_(cls),
        registry_(registry),
        chain_(cls.Chain()),
        headers_(std::move(headers)) {}

  // Takes the merged tree apart as it builds: each component's properties and subtree are freed
  // once applied, so the tree and the components it describes are not both held whole.
  std::vector<def::Diagnostic> Build(def::Node root) {
    const ClassInfo* formInfo = registry_.Find(TForm::kClassName);
    form_.BeginLoading();
    created_.push_back(&form_);
    positions_.push_back(root.pos);
    ApplyProperties(form_, *formInfo, root.properties, root.className, root.name);
    Release(root.properties);
    for (def::Node& child : root.children) {
      Create(child, &form_, *formInfo, root.name);
      child = def::Node();
    }
    Release(root.children);
    CheckUnboundFields();
    // References may name components declared after them: they resolve once all exist.
    for (const Reference& r : references_) Resolve(r);
    if (!errors_.empty()) throw FormLoadError(errors_.Take());
    Scale();
    // Scaling and, below, automatic sizes can carry a control past what each property allows.
    CheckGeometry("after scaling to the measured text height");
    // Children report Loaded before their parents, and the form last, as construction ends.
    for (auto it = created_.rbegin(); it != created_.rend(); ++it) (*it)->Loaded();
    AlignAll(form_);
    CheckGeometry("once laid out");
    std::vector<def::Diagnostic> warnings = UnpublishedHandlers();
    for (def::Diagnostic& d : ShadowedShortCuts()) warnings.push_back(std::move(d));
    return warnings;
  }

 private:
  void Error(const def::SourcePos& pos, std::string message) {
    errors_.Add(pos, std::move(message));
  }

  // Every control within the bounds its properties accept, and every font within reach.
  void CheckGeometry(const std::string& when) {
    for (std::size_t i = 0; i < created_.size(); ++i) {
      const auto* control = dynamic_cast<const TControl*>(created_[i]);
      if (!control) continue;
      const std::string name = control->Name().empty() ? cls_.formName : control->Name();
      if (control->Width() > kMaxControlExtent || control->Height() > kMaxControlExtent) {
        Error(positions_[i], name + " is " + std::to_string(control->Width()) + " x " +
                                 std::to_string(control->Height()) + " pixels " + when +
                                 "; a control may be at most " + std::to_string(kMaxControlExtent) +
                                 " pixels a side");
      } else if (!kCoordinateRange.Contains(control->Left()) ||
                 !kCoordinateRange.Contains(control->Top())) {
        Error(positions_[i], name + " stands at " + std::to_string(control->Left()) + ", " +
                                 std::to_string(control->Top()) + " " + when +
                                 "; a control stands between " +
                                 std::to_string(kCoordinateRange.minimum) + " and " +
                                 std::to_string(kCoordinateRange.maximum));
      }
      const int fontHeight = control->Font().Height();
      if (fontHeight > kMaxFontPixels || fontHeight < -kMaxFontPixels) {
        Error(positions_[i], name + " has a font " + std::to_string(std::abs(fontHeight)) +
                                 " pixels high " + when + "; a font may be at most " +
                                 std::to_string(kMaxFontPixels));
      }
    }
    if (!errors_.empty()) throw FormLoadError(errors_.Take());
  }

  template <class T>
  static void Release(std::vector<T>& v) {
    std::vector<T>().swap(v);
  }

  void Create(def::Node& node, TComponent* parent, const ClassInfo& parentInfo,
              const std::string& parentName) {
    const ClassInfo* info = registry_.Find(node.className);
    if (!info || !info->create) {
      Error(node.pos, "unknown class " + node.className + " for " + node.name +
                          def::DidYouMean(node.className, registry_.Names()));
      return;
    }
    auto* parentControl = dynamic_cast<TControl*>(parent);
    if (info->visual && !parentControl) {
      Error(node.pos, node.className + " " + node.name + " is a control and cannot stand inside " +
                          parentName + ", which is not one");
      return;
    }
    const ClassInfo::Container* container = info->ContainerFor(parentInfo);
    if (!info->containers.empty() && !container) {
      Error(node.pos, node.className + " " + node.name + " must stand inside " +
                          ContainerNames(*info) + ", not inside " + parentName);
      return;
    }
    TComponent* component = info->create(&form_);
    component->SetName(node.name);
    component->BeginLoading();
    created_.push_back(component);
    positions_.push_back(node.pos);
    if (info->visual) static_cast<TControl*>(component)->SetParent(parentControl);
    if (container) container->insert(*parent, *component);
    BindField(node, component);
    ApplyProperties(*component, *info, node.properties, node.className, node.name);
    Release(node.properties);
    for (def::Node& child : node.children) {
      Create(child, component, *info, node.name);
      child = def::Node();
    }
    Release(node.children);
  }

  void BindField(const def::Node& node, TComponent* component) {
    const FormClass::Field* field = cls_.FindField(node.name);
    if (!field) return;
    if (!field->bind(form_, component)) {
      Error(node.pos, "field " + field->name + " of " + cls_.className + " holds a " +
                          field->typeName + ", but the definition makes it a " + node.className);
      return;
    }
    bound_.insert(field);
  }

  // A field unbound is the fault of the definitions up to the class that declares it: it is
  // reported at that class's own definition, alike for every class derived from it.
  void CheckUnboundFields() {
    for (std::size_t i = 0; i < chain_.size(); ++i)
      for (const FormClass::Field& f : chain_[i]->fields)
        if (!bound_.count(&f))
          Error(headers_[i],
                "field " + f.name + " of " + chain_[i]->className + DeclaredAt(f.declaredAt) +
                    " has no component of that name: add 'object " + f.name + ": " + f.typeName +
                    " ... end' to " + headers_[i].file.str() + ", or drop the .Field");
  }

  // " (.Field at UCliente.cpp:15)". The file's own name only: the path the compiler recorded
  // may be relative to a build folder the reader of the message never sees.
  static std::string DeclaredAt(const FormClass::CodePlace& at) {
    if (at.line == 0) return "";
    const std::string_view path = at.file;
    const std::size_t slash = path.find_last_of("/\\");
    const std::string_view file = slash == std::string_view::npos ? path : path.substr(slash + 1);
    return " (.Field at " + std::string(file) + ":" + std::to_string(at.line) + ")";
  }

  // The class of the chain whose own definition holds `pos`: the one a fix belongs to.
  const FormClass& ClassOfDefinitionAt(const def::SourcePos& pos) const {
    for (std::size_t i = chain_.size(); i-- > 0;)
      if (headers_[i].file == pos.file.str()) return *chain_[i];
    return cls_;
  }

  // A method a class declares under a handler's name but does not publish is never called: the
  // definitions find the ancestor's. Told at the class's own definition.
  std::vector<def::Diagnostic> UnpublishedHandlers() const {
    std::vector<def::Diagnostic> warnings;
    for (std::size_t i = 0; i < chain_.size(); ++i) {
      const FormClass& c = *chain_[i];
      for (const std::string& name : c.unpublishedHandlers) {
        const FormClass* publisher = c.parent ? c.parent->Publisher(name) : nullptr;
        if (!publisher) continue;
        const std::string method = c.className + "::" + name;
        warnings.push_back(
            {headers_[i], "warning: " + method + " is never called: " + c.className +
                              " does not publish it, so " + name + " in a definition binds " +
                              publisher->className + "::" + name + "; publish it with .Handler(\"" +
                              name + "\", &" + method + ") in " + c.className + "::Class()"});
      }
    }
    return warnings;
  }

  // `owner`: the name of the component the properties belong to (or hold the item of).
  void ApplyProperties(TObject& target, const ClassInfo& info,
                       const std::vector<def::Property>& properties, const std::string& className,
                       const std::string& owner) {
    for (const def::Property& p : properties) {
      const PropertyInfo* prop = info.FindProperty(p.name);
      if (!prop) {
        Error(p.pos, "unknown property " + className + "." + p.name +
                         def::DidYouMean(p.name, info.PropertyNames()));
        continue;
      }
      try {
        ApplyValue(target, *prop, p, className, owner);
      } catch (const std::invalid_argument& refused) {
        // A setter that refuses a value (see PropertyInfo) leaves its object as it was.
        Error(p.value.pos, className + "." + prop->name + ": " + refused.what());
      }
    }
  }

  void ApplyValue(TObject& target, const PropertyInfo& prop, const def::Property& p,
                  const std::string& className, const std::string& owner) {
    const def::Value& v = p.value;
    using Kind = def::Value::Kind;
    // "TLabel.Caption", composed only for a message or a reference: most values need neither.
    const auto where = [&] { return className + "." + prop.name; };
    auto mismatch = [&](const std::string& expected) {
      Error(v.pos, where() + " expects " + expected + ", found " + Describe(v));
    };
    switch (prop.type) {
      case PropertyType::Integer:
        if (v.kind == Kind::Float) return mismatch("a whole number");
        if (v.kind != Kind::Integer) return mismatch("a number");
        if (v.integer < prop.minimum || v.integer > prop.maximum)
          return mismatch("a number from " + std::to_string(prop.minimum) + " to " +
                          std::to_string(prop.maximum));
        prop.setNumber(target, v.integer);
        return;
      case PropertyType::Boolean:
        if (v.kind == Kind::Identifier && def::EqualsIgnoreCase(v.text, "True"))
          return prop.setNumber(target, 1);
        if (v.kind == Kind::Identifier && def::EqualsIgnoreCase(v.text, "False"))
          return prop.setNumber(target, 0);
        return mismatch("True or False");
      case PropertyType::String:
        if (v.kind != Kind::String) return mismatch("a string");
        prop.setText(target, v.text);
        return;
      case PropertyType::Enum:
        if (v.kind == Kind::Integer && prop.enumType->acceptsIntegers) {
          if (v.integer < prop.minimum || v.integer > prop.maximum)
            return mismatch("a " + prop.enumType->name + " or a number from " +
                            std::to_string(prop.minimum) + " to " + std::to_string(prop.maximum));
          return prop.setNumber(target, v.integer);
        }
        if (v.kind != Kind::Identifier)
          return mismatch(prop.enumType->acceptsIntegers
                              ? "a " + prop.enumType->name + " or a number"
                              : "a " + prop.enumType->name);
        if (const auto* e = prop.enumType->Find(v.text)) return prop.setNumber(target, e->second);
        Error(v.pos, "unknown value " + v.text + " for " + where() + " (a " + prop.enumType->name +
                         ")" + def::DidYouMean(v.text, EnumNames(*prop.enumType)));
        return;
      case PropertyType::Set: {
        if (v.kind != Kind::Set) return mismatch("a set [...] of " + prop.enumType->name);
        std::int64_t bits = 0;
        bool ok = true;
        for (const std::string& element : v.set) {
          if (const auto* e = prop.enumType->Find(element)) {
            bits |= e->second;
          } else {
            ok = false;
            Error(v.pos, "unknown value " + element + " in " + where() + " (a set of " +
                             prop.enumType->name + ")" +
                             def::DidYouMean(element, EnumNames(*prop.enumType)));
          }
        }
        if (ok) prop.setNumber(target, bits);
        return;
      }
      case PropertyType::Collection:
        if (v.kind != Kind::Collection) return mismatch("a collection <...>");
        prop.clearItems(target);
        for (const def::CollectionItem& item : v.items) {
          TObject& added = prop.addItem(target);
          ApplyProperties(added, *prop.itemClass, item.properties, prop.itemClass->name, owner);
        }
        return;
      case PropertyType::Event: {
        if (v.kind != Kind::Identifier) return mismatch("the name of a handler");
        const FormClass::Handler* handler = cls_.FindHandler(v.text);
        if (!handler) {
          // The class whose definition binds it must publish it, or that class alone fails.
          const FormClass& binder = ClassOfDefinitionAt(v.pos);
          const std::string unknown =
              "unknown handler '" + v.text + "' for " + prop.name + " of " + owner;
          // A plain form has no class of its own to publish anything in.
          if (binder.className == TForm::kClassName) {
            Error(v.pos, unknown + ": a plain " + binder.className +
                             " has no handlers; derive a form class and publish it there with "
                             ".Handler(\"" +
                             v.text + "\", ...)");
            return;
          }
          Error(v.pos, unknown + ": publish it with .Handler(\"" + v.text + "\", &" +
                           binder.className + "::" + v.text + ") in " + binder.className +
                           "::Class()" + def::DidYouMean(v.text, binder.HandlerNames()));
          return;
        }
        if (handler->eventType != prop.eventType) {
          Error(v.pos, "handler " + v.text + " of " + cls_.className + " is a " +
                           handler->eventType + "; " + where() + " needs a " + prop.eventType);
          return;
        }
        prop.setEvent(target, handler->make(form_));
        return;
      }
      case PropertyType::Component:
        if (v.kind != Kind::Identifier) return mismatch("the name of a " + prop.componentClass);
        references_.push_back({&target, &prop, v.text, v.pos, where()});
        return;
      case PropertyType::StringList:
        if (v.kind != Kind::StringList) return mismatch("a list of strings ( ... )");
        prop.setStrings(target, v.strings);
        return;
      case PropertyType::Float: {
        if (v.kind != Kind::Float && v.kind != Kind::Integer) return mismatch("a number");
        const double number = v.kind == Kind::Float ? v.real : double(v.integer);
        if (!prop.floatRange.Contains(number))
          return mismatch("a number from " + def::PrintFloat(prop.floatRange.minimum) + " to " +
                          def::PrintFloat(prop.floatRange.maximum));
        prop.setFloat(target, number);
        return;
      }
      case PropertyType::Binary:
        if (v.kind != Kind::Binary) return mismatch("binary data { ... }");
        prop.setBytes(target, v.bytes);
        return;
    }
  }

  struct Reference {
    TObject* target;
    const PropertyInfo* prop;
    std::string name;  // of the component referred to
    def::SourcePos pos;
    std::string where;  // "TSpeedButton.Action"
  };

  void Resolve(const Reference& r) {
    TComponent* component = form_.FindComponent(r.name);
    if (!component) {
      // The suggestion weighs every component of the form; past the listed errors it is skipped,
      // so thousands of broken references cost no more than the listed ones.
      if (errors_.Full()) return;
      std::vector<std::string> names;
      for (TComponent* c : form_.Components()) names.push_back(c->Name());
      Error(r.pos, "unknown component " + r.name + " for " + r.where +
                       ": the form has no component of that name" + def::DidYouMean(r.name, names));
      return;
    }
    if (!r.prop->setComponent(*r.target, component))
      Error(r.pos, r.where + " expects a " + r.prop->componentClass + ", but " + component->Name() +
                       " is a " + component->ClassName());
  }

  // Where the definition creates `component`; only warnings need it, and they are few.
  const def::SourcePos& PositionOf(const TComponent* component) const {
    const auto it = std::find(created_.begin(), created_.end(), component);
    // One made by the form class's own code has no place of its own: the form's is given.
    if (it == created_.end()) return positions_.front();
    return positions_[std::size_t(it - created_.begin())];
  }

  // Shortcuts are looked up action list by action list, first action first, then menu item by
  // menu item: a later one with the same shortcut is never reached from the keyboard. An item
  // that shows an action repeats the action's shortcut, and the action runs either way.
  // Capped as errors are: a form with thousands of actions on one key warns a screenful.
  std::vector<def::Diagnostic> ShadowedShortCuts() {
    struct Holder {
      TComponent* component;
      TAction* runs;  // the action the key runs, if any
      TShortCut shortCut;
    };
    std::vector<Holder> holders;
    for (TActionList* list : form_.ActionLists())
      for (TAction* action : list->Actions())
        holders.push_back({action, action, action->ShortCut()});
    for (TMenuItem* item : ShortCutMenuItems(form_))
      holders.push_back({item, item->Action(), item->ShortCut()});
    def::DiagnosticList warnings(def::DiagnosticList::Kind::Warnings);
    std::map<TShortCut, Holder> first;
    for (const Holder& h : holders) {
      const TShortCut shortCut = h.shortCut;
      if (shortCut == scNone) continue;
      auto [it, inserted] = first.emplace(shortCut, h);
      if (inserted || (h.runs && h.runs == it->second.runs)) continue;
      const std::string& name = h.component->Name();
      const std::string& firstName = it->second.component->Name();
      if (!warnings.Add(PositionOf(h.component),
                        name + " and " + firstName + " both have the shortcut " +
                            ShortCutToText(shortCut) + "; " + firstName + " comes first, so " +
                            name + " never runs from the keyboard"))
        break;
    }
    return warnings.Take();
  }

  // Definitions record the text height of the form font they were designed with; where the
  // font measures otherwise here, everything is scaled by that ratio so text still fits.
  void Scale() {
    const int recorded = form_.TextHeight();
    const int measured = MeasureTextHeight(form_.Font());
    if (recorded <= 0 || measured <= 0 || measured == recorded) return;
    form_.ScaleBy(measured, recorded);
    form_.SetTextHeight(measured);
  }

  static void AlignAll(TControl& control) {
    control.AlignControls();
    for (TControl* child : control.Controls()) AlignAll(*child);
  }

  TForm& form_;
  const FormClass& cls_;
  const ClassRegistry& registry_;
  const std::vector<const FormClass*> chain_;  // ancestors first, as headers_
  const std::vector<def::SourcePos> headers_;
  def::DiagnosticList errors_;
  std::vector<TComponent*> created_;
  std::vector<def::SourcePos> positions_;  // of each of created_, by index
  std::vector<Reference> references_;
  std::set<const FormClass::Field*> bound_;
};

}  // namespace

FormLoadError::FormLoadError(std::vector<def::Diagnostic> diagnostics)
    : std::runtime_error(JoinDiagnostics(diagnostics)), diagnostics_(std::move(diagnostics)) {}

namespace {

// The merged tree, and in `headers` where each definition of the chain begins.
def::Node MergeChainOf(const FormClass& cls, std::vector<def::SourcePos>& headers) {
  std::vector<def::Diagnostic> errors;
  const std::vector<const FormClass*> chain = cls.Chain();
  // A chain too long to merge is refused before its definitions are read.
  if (chain.size() > def::kMaxChainLength) {
    throw FormLoadError({{{std::string(cls.definitionFile), 1, 1},
                          "the chain of form classes of " + cls.className + " is longer than " +
                              std::to_string(def::kMaxChainLength) + " classes"}});
  }
  // Programs embed compiled definitions, whose merged chains are kept once merged.
  if (std::all_of(chain.begin(), chain.end(),
                  [](const FormClass* c) { return def::IsStream(c->definitionText); })) {
    std::vector<def::StreamLink> links;
    links.reserve(chain.size());
    for (const FormClass* c : chain)
      links.push_back({c->definitionText, c->definitionFile, c->formName, c->className});
    def::ChainResult read = def::ReadAndMergeStreams(links);
    if (!read.ok()) throw FormLoadError(std::move(read.errors));
    headers = std::move(read.headers);
    return std::move(read.tree);
  }
  std::vector<def::Node> trees;
  trees.reserve(chain.size());
  for (const FormClass* c : chain) {
    // Tests and tools may give text, or text over compiled ancestors.
    def::ReadResult read = def::IsStream(c->definitionText)
                               ? def::ReadStream(c->definitionText, c->definitionFile, c->className)
                               : def::ReadDefinition(c->definitionText, c->definitionFile);
    errors.insert(errors.end(), read.errors.begin(), read.errors.end());
    headers.push_back(read.root.pos);
    trees.push_back(std::move(read.root));
  }
  if (!errors.empty()) throw FormLoadError(std::move(errors));
  std::vector<def::ChainLink> links;
  for (std::size_t i = 0; i < chain.size(); ++i)
    links.push_back({std::move(trees[i]), chain[i]->formName, chain[i]->className});
  // The trees read are of no further use: the merge takes them apart rather than copy them.
  def::MergeResult merged = def::MergeChain(std::move(links));
  if (!merged.ok()) throw FormLoadError(std::move(merged.errors));
  return std::move(merged.tree);
}

}  // namespace

def::Node MergedDefinition(const FormClass& cls) {
  std::vector<def::SourcePos> headers;
  return MergeChainOf(cls, headers);
}

std::vector<def::Diagnostic> BuildForm(TForm& form, const FormClass& cls,
                                       const ClassRegistry& registry) {
  std::vector<def::SourcePos> headers;
  def::Node merged = MergeChainOf(cls, headers);
  return Builder(form, cls, registry, std::move(headers)).Build(std::move(merged));
}
