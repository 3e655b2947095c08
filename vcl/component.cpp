/*
 * Registers each component with its owner and destroys the owned ones.
 */
#include "vcl/component.h"

namespace vcl {

TComponent::TComponent(TComponent* owner) : owner_(owner) {
  if (owner_) owner_->owned_.emplace_back(this);
}

TComponent::~TComponent() {
  DestroyComponents();
}

void TComponent::DestroyComponents() {
  while (!owned_.empty()) {
    // Held here, it dies only after leaving the list.
    auto last = std::move(owned_.back());
    owned_.pop_back();
  }
}

}  // namespace vcl
