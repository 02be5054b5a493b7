/*
 * Holds the classes and properties that definitions may use and answers lookups in them. A class
 * entry points at its parent's entry, and questions about properties and ancestry walk that chain
 * from the class upwards. The registry keeps some entries itself and others in families, each with
 * a private registry that is filled on first need. Finding a class builds the family that declares
 * it and listing the entries builds them all, while listing names or counting families builds
 * none.
 */
#include "platform/widgets/Registry.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <set>
#include <stdexcept>

#include "platform/definitions/TreePrinter.h"

const std::pair<std::string, int>* EnumType::Find(const std::string& identifier) const {
  for (const auto& v : values)
    if (SameText(v.first, identifier)) return &v;
  return nullptr;
}

// Enum and Set need `enumType` and Collection needs `itemClass`, since the text is read through
// those pointers.
std::string PropertyInfo::TypeName() const {
  switch (type) {
    case PropertyType::Integer:
      return "Integer";
    case PropertyType::Boolean:
      return "Boolean";
    case PropertyType::String:
      return "String";
    case PropertyType::Enum:
      return enumType->name;
    case PropertyType::Set:
      return "set of " + enumType->name;
    case PropertyType::Collection:
      return "collection of " + itemClass->name;
    case PropertyType::Event:
      // Plain notifications are the common case; other event types say which they are.
      return eventType == EventTypeName<TNotifyEvent>::value ? "event" : eventType;
    case PropertyType::Component:
      return componentClass;
    case PropertyType::StringList:
      return "TStrings";
    case PropertyType::Float:
      return "Double";
    case PropertyType::Binary:
      return "binary data";
  }
  return {};
}

// The search starts at the class itself, so a property registered again in a derived class hides
// its ancestor's entry, range and setter included. The pointer refers into a `properties` vector,
// so adding properties to that class afterwards can invalidate it.
const PropertyInfo* ClassInfo::FindProperty(const std::string& name) const {
  for (const ClassInfo* c = this; c; c = c->parent)
    for (const PropertyInfo& p : c->properties)
      if (SameText(p.name, name)) return &p;
  return nullptr;
}

std::vector<std::string> ClassInfo::PropertyNames() const {
  std::set<std::string> names;
  for (const ClassInfo* c = this; c; c = c->parent)
    for (const PropertyInfo& p : c->properties) names.insert(p.name);
  return {names.begin(), names.end()};
}

const ClassInfo::Container* ClassInfo::ContainerFor(const ClassInfo& parent) const {
  for (const Container& c : containers)
    if (parent.InheritsFrom(c.className)) return &c;
  return nullptr;
}

bool ClassInfo::InheritsFrom(const std::string& className) const {
  for (const ClassInfo* c = this; c; c = c->parent)
    if (c->name == className) return true;
  return false;
}

struct ClassRegistry::Family {
  std::vector<std::string> names;  // sorted
  std::function<void(ClassRegistry&)> fill;
  std::once_flag once;
  // Set once `classes` is filled, so that FamiliesBuilt() can look without starting a build or
  // racing with one.
  std::atomic<bool> built{false};
  ClassRegistry classes;  // the family's entries, once built
};

// Defaulted here because destroying or moving the owned families needs the complete Family type,
// which the header only declares.
ClassRegistry::ClassRegistry() = default;
ClassRegistry::ClassRegistry(ClassRegistry&&) noexcept = default;
ClassRegistry::~ClassRegistry() = default;

// The entry sits on the heap, so the returned reference and the parent pointers of derived classes
// stay valid when more classes are added or the registry is moved.
ClassInfo& ClassRegistry::Add(std::string name, const ClassInfo* parent) {
  auto info = std::make_unique<ClassInfo>();
  info->name = name;
  info->parent = parent;
  ClassInfo& ref = *info;
  classes_[std::move(name)] = std::move(info);
  return ref;
}

void ClassRegistry::AddFamily(std::vector<std::string> classNames,
                              std::function<void(ClassRegistry&)> fill) {
  auto family = std::make_unique<Family>();
  std::sort(classNames.begin(), classNames.end());
  // The names are checked before anything is stored, so a refused family leaves the registry as it
  // was.
  for (const std::string& name : classNames)
    if (classes_.count(name) || familyOf_.count(name))
      throw std::logic_error("class " + name + " is registered twice");
  family->names = std::move(classNames);
  family->fill = std::move(fill);
  // Plain pointers suffice because `families_` owns each Family on the heap, where it stays when
  // the vector grows.
  for (const std::string& name : family->names) familyOf_[name] = family.get();
  families_.push_back(std::move(family));
}

// The family's entries, made on the first call; std::call_once makes other threads that ask
// meanwhile wait for them, and a fill that throws leaves the family to be built again.
const ClassRegistry& ClassRegistry::Built(Family& family) {
  std::call_once(family.once, [&family] {
    // Filled apart from `family.classes`, so a failed attempt leaves no partial entries there.
    // `fill` must not look up a class of its own family in the outer registry, as that would enter
    // the same call_once again.
    ClassRegistry made;
    family.fill(made);
    // Both lists are sorted, so the order in which `fill` adds its classes does not matter.
    // Declaring A and B but adding only A fails with "declared A B but added A".
    if (made.Names() != family.names) {
      std::string declared, added;
      for (const std::string& n : family.names) declared += " " + n;
      for (const std::string& n : made.Names()) added += " " + n;
      throw std::logic_error("a family of classes declared" + declared + " but added" + added);
    }
    family.classes = std::move(made);
    family.built = true;
  });
  return family.classes;
}

ClassRegistry& ClassRegistry::operator=(ClassRegistry&&) noexcept = default;

const ClassInfo* ClassRegistry::Find(const std::string& name) const {
  for (const auto& [key, info] : classes_)
    if (SameText(key, name)) return info.get();
  for (const auto& [key, family] : familyOf_)
    if (SameText(key, name)) return Built(*family).Find(key);
  return nullptr;
}

std::vector<const ClassInfo*> ClassRegistry::All() const {
  std::vector<const ClassInfo*> all;
  for (const auto& [key, info] : classes_) all.push_back(info.get());
  for (const auto& f : families_)
    for (const ClassInfo* info : Built(*f).All()) all.push_back(info);
  std::sort(all.begin(), all.end(),
            [](const ClassInfo* a, const ClassInfo* b) { return a->name < b->name; });
  return all;
}

std::vector<std::string> ClassRegistry::Names() const {
  std::vector<std::string> names;
  for (const auto& [key, info] : classes_) names.push_back(key);
  for (const auto& [key, family] : familyOf_) names.push_back(key);
  std::sort(names.begin(), names.end());
  return names;
}

int ClassRegistry::Families() const { return int(families_.size()); }

int ClassRegistry::FamiliesBuilt() const {
  int n = 0;
  for (const auto& f : families_) n += f->built ? 1 : 0;
  return n;
}

namespace {

// "0 to 8192" for a range narrower than a 32-bit number's, "" otherwise.
std::string RangeText(const PropertyInfo& p, const std::string& before) {
  // Both bounds must be at their 32-bit limits to count as no range: 0 to INT32_MAX is still
  // printed, as "0 to 2147483647".
  if (p.minimum == INT32_MIN && p.maximum == INT32_MAX) return "";
  return before + std::to_string(p.minimum) + " to " + std::to_string(p.maximum);
}

}  // namespace

std::string DescribeClasses(const ClassRegistry& registry) {
  std::string text = "| class | property | type | values |\n|---|---|---|---|\n";
  for (const ClassInfo* info : registry.All()) {
    const std::string kind = info->create ? (info->visual ? "control" : "component")
                                          : (info->parent ? "base" : "not created by definitions");
    text += "| **" + info->name + "** | | " + kind +
            (info->parent ? ", from " + info->parent->name : "") + " | |\n";
    for (const PropertyInfo& p : info->properties) {
      std::string values;
      // Tested before the type because Enum and Set both carry an `enumType`. One that takes
      // numbers and is limited to 0 to 255 ends in ", or a number 0 to 255"; without a limit the
      // text stops at "number".
      if (p.enumType) {
        for (const auto& v : p.enumType->values) values += (values.empty() ? "" : ", ") + v.first;
        if (p.enumType->acceptsIntegers) values += ", or a number" + RangeText(p, " ");
      } else if (p.type == PropertyType::Integer) {
        values = RangeText(p, "");
      } else if (p.type == PropertyType::Boolean) {
        values = "True, False";
      } else if (p.type == PropertyType::Event) {
        values = "a handler of the form class";
      } else if (p.type == PropertyType::Component) {
        values = "the name of a " + p.componentClass + " of the form";
      } else if (p.type == PropertyType::StringList) {
        values = "strings in ( )";
      } else if (p.type == PropertyType::Float) {
        values = p.floatRange.Unlimited() ? ""
                                          : def::PrintFloat(p.floatRange.minimum) + " to " +
                                                def::PrintFloat(p.floatRange.maximum);
      } else if (p.type == PropertyType::Binary) {
        values = "hexadecimal bytes in { }";
      }
      text += "| " + info->name + " | " + p.name + " | " + p.TypeName() + " | " + values + " |\n";
    }
  }
  return text;
}
