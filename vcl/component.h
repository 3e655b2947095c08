#pragma once
// Ownership: a component owns (and destroys) every component created with it as owner.

#include <memory>
#include <string>
#include <vector>

#include "vcl/types.h"

namespace vcl {

class TComponent : public TObject {
 public:
  explicit TComponent(TComponent* owner);
  ~TComponent() override;
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;

  TComponent* Owner() const { return owner_; }
  // The field name the form gives the component; backends name native objects after it.
  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

 protected:
  // Destroys the owned components, newest first. Owners call it from their own
  // destructor, while their derived parts still exist.
  void DestroyComponents();

 private:
  TComponent* owner_;
  std::string name_;
  std::vector<std::unique_ptr<TComponent>> owned_;
};

}  // namespace vcl
