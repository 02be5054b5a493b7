// What definitions may say: the component classes they can create and, per class, the
// properties they can set, each with the type that picks how its value is read.
#pragma once

#include <any>
#include <climits>
#include <concepts>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/widgets/Component.h"

// The identifiers a property of an enumerated or set type accepts, with their values.
struct EnumType {
  std::string name;  // "TAlign"
  std::vector<std::pair<std::string, int>> values;
  // Colours and character sets also take a plain number.
  bool acceptsIntegers = false;

  const std::pair<std::string, int>* Find(const std::string& identifier) const;
};

enum class PropertyType {
  Integer,
  Boolean,
  String,
  Enum,
  Set,
  Collection,
  Event,
  Component,
  StringList,
  Float,
  Binary
};

// The numbers a property accepts; the builder refuses any other at its place in the definition.
struct NumberRange {
  std::int64_t minimum = INT32_MIN;
  std::int64_t maximum = INT32_MAX;
  bool Contains(std::int64_t v) const { return v >= minimum && v <= maximum; }
};

// The same for a floating-point property; by default every finite number.
struct FloatRange {
  double minimum = std::numeric_limits<double>::lowest();
  double maximum = std::numeric_limits<double>::max();
  bool Contains(double v) const { return v >= minimum && v <= maximum; }
  bool Unlimited() const {
    return minimum == FloatRange().minimum && maximum == FloatRange().maximum;
  }
};

// What a definition may ask of a control, so that no definition makes a window, widget or image
// that asks for absurd memory: a side of 8192 pixels gives at most 64 Mi pixels (256 MiB) for a
// window's backing store or an image's bitmap.
inline constexpr int kMaxControlExtent = 8192;
inline constexpr NumberRange kExtentRange{0, kMaxControlExtent};
inline constexpr NumberRange kCoordinateRange{-32768, 32767};
// Text taller than this many pixels is no text a form shows; glyphs that size cost megabytes.
inline constexpr int kMaxFontPixels = 1024;

struct ClassInfo;

struct PropertyInfo {
  std::string name;  // "Caption", "Font.Height"
  PropertyType type = PropertyType::Integer;
  const EnumType* enumType = nullptr;    // Enum and Set: the identifiers allowed
  const ClassInfo* itemClass = nullptr;  // Collection: the properties of one item
  std::string componentClass;            // Component: the class the named component must be
  // Integer, and Enum types that take plain numbers: the values accepted; others are refused
  // with the property's position.
  std::int64_t minimum = INT32_MIN, maximum = INT32_MAX;
  FloatRange floatRange;  // Float: the same

  // The setter for the property's type; the builder calls the one that fits. A setter refuses a
  // value it cannot take (a picture that does not decode) by throwing std::invalid_argument,
  // leaving its object as it was; the builder reports the message at the value's place. Plain
  // functions, made by ClassBuilder from stateless callables: a registry of some hundred
  // properties is made with no allocation per setter, and an entry stays small.
  void (*setNumber)(TObject&, std::int64_t) = nullptr;      // Integer, Boolean, Enum, Set
  void (*setText)(TObject&, const std::string&) = nullptr;  // String
  // Event: stores the handler, a std::function of the event's type named by eventType.
  void (*setEvent)(TObject&, const std::any&) = nullptr;
  std::string eventType;                    // Event: "TNotifyEvent", "TCloseEvent", ...
  void (*clearItems)(TObject&) = nullptr;   // Collection
  TObject& (*addItem)(TObject&) = nullptr;  // Collection
  // Component: stores the component; false when it is not of componentClass.
  bool (*setComponent)(TObject&, TComponent*) = nullptr;
  void (*setStrings)(TObject&, const std::vector<std::string>&) = nullptr;  // StringList
  void (*setFloat)(TObject&, double) = nullptr;                             // Float
  void (*setBytes)(TObject&, const std::vector<std::uint8_t>&) = nullptr;   // Binary

  std::string TypeName() const;  // "Integer", "TAlign", "set of TAnchorKind", ...
};

struct ClassInfo {
  std::string name;
  const ClassInfo* parent = nullptr;
  // Makes a component owned by `owner`; null for classes definitions cannot create.
  TComponent* (*create)(TComponent* owner) = nullptr;
  // Whether a component of this class can stand inside a visual parent (controls) or only be
  // owned (action lists and other non-visual components).
  bool visual = false;
  // For components that live in a container component (actions in an action list, menu items
  // in a menu or in another item): each class they may stand in, and how to put them into it.
  struct Container {
    std::string className;
    void (*insert)(TComponent& container, TComponent& component) = nullptr;
  };
  std::vector<Container> containers;
  std::vector<PropertyInfo> properties;

  // Looks the property up here and in the ancestors, ignoring case.
  const PropertyInfo* FindProperty(const std::string& name) const;
  // The container entry that takes a component of this class into a component of `parent`'s
  // class, or nullptr when it may not stand there.
  const Container* ContainerFor(const ClassInfo& parent) const;
  // Every property name this class accepts, its ancestors' included, sorted.
  std::vector<std::string> PropertyNames() const;
  bool InheritsFrom(const std::string& className) const;
};

// The classes definitions may name. A family of classes (a program's edits, its lists, ...) may be
// added by its names alone: its entries are made the first time one of them is looked up, so a
// program that names none of them pays neither the time nor the memory of building them. Once
// filled, a registry may be read from several threads at once; a family is built exactly once.
class ClassRegistry {
 public:
  ClassRegistry();
  ClassRegistry(ClassRegistry&&) noexcept;
  ClassRegistry& operator=(ClassRegistry&&) noexcept;
  ~ClassRegistry();

  ClassInfo& Add(std::string name, const ClassInfo* parent);
  // `fill` adds exactly the classes in `classNames` to the registry it is given, whose entries
  // may name this registry's classes as parents; a family that adds other names than it declares
  // is refused with std::logic_error when it is built.
  void AddFamily(std::vector<std::string> classNames, std::function<void(ClassRegistry&)> fill);

  // Ignoring case; builds the class's family the first time.
  const ClassInfo* Find(const std::string& name) const;
  std::vector<const ClassInfo*> All() const;  // sorted by name; builds every family
  std::vector<std::string> Names() const;     // every class, built or not, sorted
  int Families() const;                       // how many families were added
  int FamiliesBuilt() const;                  // how many of them have been built so far

 private:
  struct Family;
  static const ClassRegistry& Built(Family& family);

  std::map<std::string, std::unique_ptr<ClassInfo>> classes_;
  std::vector<std::unique_ptr<Family>> families_;
  std::map<std::string, Family*> familyOf_;  // each declared class name, to its family
};

// A callable the registry can call without keeping it: one without state (a lambda that captures
// nothing), made anew wherever it is called.
template <class F>
concept Stateless = std::is_empty_v<F> && std::is_default_constructible_v<F>;

// Fills a ClassInfo for a component class T with typed property entries. Setters are lambdas that
// capture nothing; each becomes a plain function of the entry.
template <class T>
class ClassBuilder {
 public:
  explicit ClassBuilder(ClassInfo& info) : info_(info) {}

  ClassBuilder& Creatable(bool visual) {
    info_.create = [](TComponent* owner) -> TComponent* { return new T(owner); };
    info_.visual = visual;
    return *this;
  }
  // Components of T stand inside a C, which takes them with `insert(C&, T&)`; called once for
  // each class they may stand in.
  template <class C, Stateless F>
  ClassBuilder& Container(F) {
    info_.containers.push_back({C::kClassName, [](TComponent& container, TComponent& component) {
                                  F{}(static_cast<C&>(container), static_cast<T&>(component));
                                }});
    return *this;
  }
  // `set(T&, int)`.
  template <Stateless F>
  ClassBuilder& Integer(std::string name, F, std::int64_t minimum = INT32_MIN,
                        std::int64_t maximum = INT32_MAX) {
    Number(std::move(name), PropertyType::Integer, nullptr,
           [](TObject& o, std::int64_t v) { F{}(static_cast<T&>(o), int(v)); });
    info_.properties.back().minimum = minimum;
    info_.properties.back().maximum = maximum;
    return *this;
  }
  // `set(T&, bool)`.
  template <Stateless F>
  ClassBuilder& Boolean(std::string name, F) {
    return Number(std::move(name), PropertyType::Boolean, nullptr,
                  [](TObject& o, std::int64_t v) { F{}(static_cast<T&>(o), v != 0); });
  }
  // `set(T&, int)` receives the identifier's value from `type`, or the plain number given.
  template <Stateless F>
  ClassBuilder& Enum(std::string name, const EnumType& type, F) {
    return Number(std::move(name), PropertyType::Enum, &type,
                  [](TObject& o, std::int64_t v) { F{}(static_cast<T&>(o), int(v)); });
  }
  template <Stateless F>
  ClassBuilder& Set(std::string name, const EnumType& element, F) {
    return Number(std::move(name), PropertyType::Set, &element,
                  [](TObject& o, std::int64_t v) { F{}(static_cast<T&>(o), int(v)); });
  }
  // `set(T&, const std::string&)`.
  template <Stateless F>
  ClassBuilder& String(std::string name, F) {
    PropertyInfo& p = Add(std::move(name), PropertyType::String);
    p.setText = [](TObject& o, const std::string& v) { F{}(static_cast<T&>(o), v); };
    return *this;
  }
  // An event of type E (TNotifyEvent unless named), bound to handlers of that type only:
  // `set(T&, E)`.
  template <class E = TNotifyEvent, Stateless F>
  ClassBuilder& Event(std::string name, F) {
    PropertyInfo& p = Add(std::move(name), PropertyType::Event);
    p.eventType = EventTypeName<E>::value;
    p.setEvent = [](TObject& o, const std::any& e) {
      F{}(static_cast<T&>(o), std::any_cast<const E&>(e));
    };
    return *this;
  }
  // The strings of a ( ) list, in order (Lines.Strings, Items.Strings):
  // `set(T&, const std::vector<std::string>&)`.
  template <Stateless F>
  ClassBuilder& StringList(std::string name, F) {
    PropertyInfo& p = Add(std::move(name), PropertyType::StringList);
    p.setStrings = [](TObject& o, const std::vector<std::string>& v) {
      F{}(static_cast<T&>(o), v);
    };
    return *this;
  }
  // A floating-point number (a date as a day count); a whole number is taken too:
  // `set(T&, double)`.
  template <Stateless F>
  ClassBuilder& Float(std::string name, F, FloatRange range = {}) {
    PropertyInfo& p = Add(std::move(name), PropertyType::Float);
    p.floatRange = range;
    p.setFloat = [](TObject& o, double v) { F{}(static_cast<T&>(o), v); };
    return *this;
  }
  // The bytes of a { } value (Picture.Data): `set(T&, const std::vector<std::uint8_t>&)`.
  template <Stateless F>
  ClassBuilder& Binary(std::string name, F) {
    PropertyInfo& p = Add(std::move(name), PropertyType::Binary);
    p.setBytes = [](TObject& o, const std::vector<std::uint8_t>& v) { F{}(static_cast<T&>(o), v); };
    return *this;
  }
  // Limits the numbers the property added last accepts.
  ClassBuilder& Within(NumberRange range) {
    info_.properties.back().minimum = range.minimum;
    info_.properties.back().maximum = range.maximum;
    return *this;
  }
  // The same for a Float property. A template, so that Within({0, 10}) still means a NumberRange:
  // a braced list deduces no type.
  template <class Range>
  requires std::same_as<Range, FloatRange> ClassBuilder& Within(Range range) {
    info_.properties.back().floatRange = range;
    return *this;
  }
  // A property naming another component of the form, which may be declared later in the
  // definition; C names its registered class in C::kClassName: `set(T&, C*)`.
  template <class C, Stateless F>
  ClassBuilder& Reference(std::string name, F) {
    PropertyInfo& p = Add(std::move(name), PropertyType::Component);
    p.componentClass = C::kClassName;
    p.setComponent = [](TObject& o, TComponent* component) {
      auto* typed = dynamic_cast<C*>(component);
      if (component && !typed) return false;
      F{}(static_cast<T&>(o), typed);
      return true;
    };
    return *this;
  }
  // `clear(T&)` empties the collection, `add(T&)` returns a new Item in it.
  template <class Item, Stateless Clear, Stateless Append>
  ClassBuilder& Collection(std::string name, const ClassInfo& itemClass, Clear, Append) {
    PropertyInfo& p = Add(std::move(name), PropertyType::Collection);
    p.itemClass = &itemClass;
    p.clearItems = [](TObject& o) { Clear{}(static_cast<T&>(o)); };
    p.addItem = [](TObject& o) -> TObject& {
      return static_cast<Item&>(Append{}(static_cast<T&>(o)));
    };
    return *this;
  }

 private:
  PropertyInfo& Add(std::string name, PropertyType type) {
    PropertyInfo& p = info_.properties.emplace_back();
    p.name = std::move(name);
    p.type = type;
    return p;
  }
  ClassBuilder& Number(std::string name, PropertyType type, const EnumType* enumType,
                       void (*set)(TObject&, std::int64_t)) {
    PropertyInfo& p = Add(std::move(name), type);
    p.enumType = enumType;
    p.setNumber = set;
    return *this;
  }
  ClassInfo& info_;
};

// Every class the standard definitions may use, registered in one place (Registration.cpp).
const ClassRegistry& StandardClasses();

// A Markdown table of every class, property, type and accepted value, for the documentation.
std::string DescribeClasses(const ClassRegistry& registry);
