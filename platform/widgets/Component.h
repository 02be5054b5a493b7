// Components: named objects owned by another component, freed with their owner. Forms own
// every component their definitions create.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

class TObject {
 public:
  TObject() { ++liveCount_; }
  TObject(const TObject&) { ++liveCount_; }
  TObject& operator=(const TObject&) = default;
  virtual ~TObject() { --liveCount_; }

  // Objects alive right now, of every class: tests and the fuzzer compare it before and after a
  // load that failed, which must leave nothing behind. The layer runs on the GUI thread only.
  static std::int64_t LiveCount() { return liveCount_; }

  // The registered class name ("TPanel"), for messages and the builder's checks.
  virtual std::string ClassName() const { return "TObject"; }

 private:
  inline static std::int64_t liveCount_ = 0;
};

// Handlers bound to events receive the object that raised the event.
using TNotifyEvent = std::function<void(TObject* Sender)>;

// The name of an event type, which definitions and the builder's messages use: a handler binds
// only to an event of its own type. Each event type bound by name declares one.
template <class E>
struct EventTypeName;
template <>
struct EventTypeName<TNotifyEvent> {
  static constexpr const char* value = "TNotifyEvent";
};

class TComponent : public TObject {
 public:
  explicit TComponent(TComponent* owner);
  ~TComponent() override;
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  TComponent* Owner() const { return owner_; }

  // Owned components in creation order.
  const std::vector<TComponent*>& Components() const { return components_; }
  int ComponentCount() const { return int(components_.size()); }
  // Case-insensitive, as component names are; nullptr when none has that name.
  TComponent* FindComponent(const std::string& name) const;

  // True from the builder's creation of the component until Loaded: controls wait with work
  // that depends on several properties (a label's automatic size) until all are set.
  bool Loading() const { return loading_; }
  void BeginLoading() { loading_ = true; }
  // Called once the builder has set every property and created every child.
  virtual void Loaded() { loading_ = false; }

 protected:
  // Frees owned components, newest first. Derived classes whose destructors need their
  // components gone first (forms, whose children hold widgets) call it themselves.
  void DestroyComponents();
  // Gives up the owned components without freeing them, for when freeing is no longer safe:
  // they stay reachable, from `keep`, until the process ends.
  void AbandonComponents(std::vector<TComponent*>& keep);

 private:
  void Insert(TComponent* component);
  void Remove(TComponent* component);

  std::string name_;
  TComponent* owner_ = nullptr;
  std::vector<TComponent*> components_;
  bool loading_ = false;
};

bool SameText(const std::string& a, const std::string& b);
