#include "platform/widgets/Registry.h"

#include <algorithm>
#include <set>

#include "platform/definitions/TreePrinter.h"

const std::pair<std::string, int>* EnumType::Find(const std::string& identifier) const {
  for (const auto& v : values)
    if (SameText(v.first, identifier)) return &v;
  return nullptr;
}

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

ClassInfo& ClassRegistry::Add(std::string name, const ClassInfo* parent) {
  auto info = std::make_unique<ClassInfo>();
  info->name = name;
  info->parent = parent;
  ClassInfo& ref = *info;
  classes_[std::move(name)] = std::move(info);
  return ref;
}

const ClassInfo* ClassRegistry::Find(const std::string& name) const {
  for (const auto& [key, info] : classes_)
    if (SameText(key, name)) return info.get();
  return nullptr;
}

std::vector<const ClassInfo*> ClassRegistry::All() const {
  std::vector<const ClassInfo*> all;
  for (const auto& [key, info] : classes_) all.push_back(info.get());
  return all;
}

std::vector<std::string> ClassRegistry::Names() const {
  std::vector<std::string> names;
  for (const auto& [key, info] : classes_) names.push_back(key);
  return names;
}

namespace {

// "0 to 8192" for a range narrower than a 32-bit number's, "" otherwise.
std::string RangeText(const PropertyInfo& p, const std::string& before) {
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
