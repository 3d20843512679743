#pragma once
// The root of the component tree: objects, components with owners, and event closures.

#include <functional>
#include <vector>

class TObject {
 public:
  TObject() = default;
  TObject(const TObject&) = delete;
  TObject& operator=(const TObject&) = delete;
  virtual ~TObject() = default;
};

using TNotifyEvent = std::function<void(TObject* Sender)>;

// Binds a member function to its object, as the framework's method pointers do:
// `Panel->OnClick = Closure(this, &TForm1::OnPanelClick);`
template <typename Class, typename... Args>
std::function<void(Args...)> Closure(Class* object, void (Class::*method)(Args...)) {
  return [object, method](Args... args) { (object->*method)(args...); };
}

// A component belongs to its owner: the owner destroys, newest first, whatever it still owns when it is
// destroyed itself, and a component destroyed earlier leaves its owner's list, so nothing is freed twice.
class TComponent : public TObject {
 public:
  explicit TComponent(TComponent* AOwner);
  ~TComponent() override;

  TComponent* Owner() const { return owner_; }
  int ComponentCount() const { return static_cast<int>(components_.size()); }
  TComponent* Components(int index) const { return components_.at(static_cast<std::size_t>(index)); }

  int Tag = 0;

 protected:
  // Called after a component owned by this one was destroyed.
  virtual void ComponentRemoved(TComponent*) {}
  // Destroys every owned component now; used by owners that must outlive their components' teardown.
  void DestroyComponents();

 private:
  void Insert(TComponent* component);
  void Remove(TComponent* component);

  TComponent* owner_;
  std::vector<TComponent*> components_;
};
