/*
 * Keeps each component on its owner's list while it lives, so that deleting an owner deletes what
 * is still listed.
 */
#include "vcl/Classes.h"

#include <algorithm>

TComponent::TComponent(TComponent* AOwner) : owner_(AOwner) {
  if (owner_) owner_->Insert(this);
}

TComponent::~TComponent() {
  DestroyComponents();
  if (owner_) owner_->Remove(this);
}

void TComponent::DestroyComponents() {
  while (!components_.empty()) {
    // The last entry is read afresh each round, since a destructor may delete siblings too.
    TComponent* newest = components_.back();
    delete newest;  // its destructor takes it off components_
  }
}

void TComponent::Insert(TComponent* component) { components_.push_back(component); }

void TComponent::Remove(TComponent* component) {
  auto found = std::find(components_.begin(), components_.end(), component);
  if (found == components_.end()) return;
  components_.erase(found);
  ComponentRemoved(component);
}
