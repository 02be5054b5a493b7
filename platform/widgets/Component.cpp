/*
 * Keeps each component in its owner's list from construction to destruction, so that freeing an
 * owner also frees whatever it still lists.
 */
#include "platform/widgets/Component.h"

#include <algorithm>
#include "platform/definitions/Names.h"

TComponent::TComponent(TComponent* owner) : owner_(owner) {
  if (owner_) owner_->Insert(this);
}

TComponent::~TComponent() {
  DestroyComponents();
  if (owner_) owner_->Remove(this);
}

void TComponent::DestroyComponents() {
  // The owner link is cut before the delete, so the component's destructor doesn't call Remove on
  // this list. The list is read afresh on each pass, because a destructor may free siblings and
  // shorten it.
  while (!components_.empty()) {
    TComponent* last = components_.back();
    components_.pop_back();
    last->owner_ = nullptr;
    delete last;
  }
}

void TComponent::AbandonComponents(std::vector<TComponent*>& keep) {
  keep.insert(keep.end(), components_.begin(), components_.end());
  components_.clear();
}

void TComponent::Insert(TComponent* component) { components_.push_back(component); }

void TComponent::Remove(TComponent* component) {
  auto it = std::find(components_.begin(), components_.end(), component);
  if (it != components_.end()) components_.erase(it);
}

TComponent* TComponent::FindComponent(const std::string& name) const {
  for (TComponent* c : components_)
    if (SameText(c->Name(), name)) return c;
  return nullptr;
}

bool SameText(const std::string& a, const std::string& b) { return def::EqualsIgnoreCase(a, b); }
