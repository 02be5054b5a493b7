/*
 * Answers name lookups over a form class's tables by following the parent pointers from the class
 * upwards, so a descendant's entry hides an ancestor's of the same name.
 */
#include "platform/widgets/FormClass.h"

#include <algorithm>

#include "platform/definitions/Merge.h"

// The result points into the table of the class that holds the entry, so it lasts only while that
// table is left unchanged.
const FormClass::Handler* FormClass::FindHandler(const std::string& name) const {
  for (const FormClass* c = this; c; c = c->parent)
    for (const Handler& h : c->handlers)
      if (SameText(h.name, name)) return &h;
  return nullptr;
}

const FormClass::Field* FormClass::FindField(const std::string& name) const {
  for (const FormClass* c = this; c; c = c->parent)
    for (const Field& f : c->fields)
      if (SameText(f.name, name)) return &f;
  return nullptr;
}

const FormClass* FormClass::Publisher(const std::string& name) const {
  for (const FormClass* c = this; c; c = c->parent)
    for (const Handler& h : c->handlers)
      if (SameText(h.name, name)) return c;
  return nullptr;
}

// Nearest class first, repeats kept: a class publishing A over a parent publishing A and B gives
// A, A, B.
std::vector<std::string> FormClass::HandlerNames() const {
  std::vector<std::string> names;
  for (const FormClass* c = this; c; c = c->parent)
    for (const Handler& h : c->handlers) names.push_back(h.name);
  return names;
}

std::vector<const FormClass*> FormClass::Chain() const {
  std::vector<const FormClass*> chain;
  // One class more than a chain may hold is enough to refuse it, even a chain made in a loop.
  for (const FormClass* c = this; c && chain.size() <= def::kMaxChainLength; c = c->parent)
    chain.push_back(c);
  // The walk met C, B, A; callers get A, B, C. In a chain cut short, the first entry still has a
  // parent.
  std::reverse(chain.begin(), chain.end());
  return chain;
}

std::vector<std::string> form_class_detail::Unpublished(
    std::vector<std::string> declared, const std::vector<FormClass::Handler>& handlers) {
  std::vector<std::string> names;
  // Not const, so a kept name can be moved out, after both checks have read it.
  for (std::string& name : declared) {
    const auto same = [&](const std::string& n) { return SameText(n, name); };
    const auto published = [&](const FormClass::Handler& h) { return same(h.name); };
    // An ancestor's list and its own may both name it.
    if (std::none_of(handlers.begin(), handlers.end(), published) &&
        std::none_of(names.begin(), names.end(), same))
      names.push_back(std::move(name));
  }
  return names;
}
