// Families of classes are built when first looked up, once, whichever thread asks; until then
// the registry knows only their names. The entries ClassBuilder makes call each setter with the
// value converted for it.
#include <gtest/gtest.h>

#include <any>
#include <atomic>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/widgets/Registry.h"

namespace {

// A registry with one base class and two families, counting how often each family is filled.
struct Fixture {
  ClassRegistry registry;
  std::atomic<int> editsFilled{0}, listsFilled{0};

  Fixture() {
    ClassInfo& control = registry.Add("TControl", nullptr);
    registry.AddFamily({"TMemo", "TEdit"}, [this, &control](ClassRegistry& r) {
      ++editsFilled;
      PropertyInfo text;
      text.name = "Text";
      r.Add("TEdit", &control).properties.push_back(text);
      r.Add("TMemo", &control);
    });
    registry.AddFamily({"TListBox"}, [this, &control](ClassRegistry& r) {
      ++listsFilled;
      r.Add("TListBox", &control);
    });
  }
};

TEST(RegistryFamilies, BuiltOnceOnTheFirstLookOfOneOfTheirClasses) {
  Fixture f;
  // Names, base classes and unknown names build nothing.
  EXPECT_EQ(f.registry.Names(),
            (std::vector<std::string>{"TControl", "TEdit", "TListBox", "TMemo"}));
  EXPECT_NE(f.registry.Find("tcontrol"), nullptr);
  EXPECT_EQ(f.registry.Find("TEditt"), nullptr);
  EXPECT_EQ(f.registry.FamiliesBuilt(), 0);
  EXPECT_EQ(f.editsFilled + f.listsFilled, 0);

  // Any case of any of its names builds the family, and only that one.
  const ClassInfo* edit = f.registry.Find("tedit");
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->name, "TEdit");
  EXPECT_EQ(edit->parent, f.registry.Find("TControl"));
  EXPECT_NE(edit->FindProperty("text"), nullptr);
  EXPECT_EQ(f.registry.FamiliesBuilt(), 1);
  EXPECT_EQ(f.listsFilled, 0);

  // Its entries stay where they are; the family is not filled again.
  EXPECT_EQ(f.registry.Find("TEdit"), edit);
  EXPECT_EQ(f.registry.Find("TMemo")->name, "TMemo");
  EXPECT_EQ(f.editsFilled, 1);

  // All() builds the rest and lists every class by name, as Names() does.
  std::vector<std::string> all;
  for (const ClassInfo* info : f.registry.All()) all.push_back(info->name);
  EXPECT_EQ(all, f.registry.Names());
  EXPECT_EQ(f.registry.FamiliesBuilt(), 2);
  EXPECT_EQ(f.editsFilled, 1);
  EXPECT_EQ(f.listsFilled, 1);
}

TEST(RegistryFamilies, AFamilyMustAddTheClassesItDeclares) {
  struct Case {
    const char* what;
    std::vector<std::string> declared;
    std::vector<std::string> added;
  };
  const Case cases[] = {
      {"one missing", {"TEdit", "TMemo"}, {"TEdit"}},
      {"one undeclared", {"TEdit"}, {"TEdit", "TMemo"}},
      {"another case", {"TEdit"}, {"Tedit"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ClassRegistry registry;
    int fills = 0;
    registry.AddFamily(c.declared, [&](ClassRegistry& r) {
      ++fills;
      for (const std::string& name : c.added) r.Add(name, nullptr);
    });
    EXPECT_THROW(registry.Find("TEdit"), std::logic_error);
    // Refused each time it is asked for, never half built.
    EXPECT_THROW(registry.Find("TEdit"), std::logic_error);
    EXPECT_EQ(fills, 2);
    EXPECT_EQ(registry.FamiliesBuilt(), 0);
  }

  ClassRegistry registry;
  registry.Add("TEdit", nullptr);
  registry.AddFamily({"TMemo"}, [](ClassRegistry& r) { r.Add("TMemo", nullptr); });
  EXPECT_THROW(registry.AddFamily({"TEdit"}, [](ClassRegistry&) {}), std::logic_error);
  EXPECT_THROW(registry.AddFamily({"TMemo"}, [](ClassRegistry&) {}), std::logic_error);
}

TEST(RegistryFamilies, ThreadsLookingUpAtOnceBuildEachFamilyOnce) {
  for (int round = 0; round < 20; ++round) {
    Fixture f;
    std::vector<const ClassInfo*> found(8);
    std::vector<std::thread> threads;
    const char* names[] = {"TEdit", "TMemo", "TListBox", "tedit"};
    for (int i = 0; i < 8; ++i)
      threads.emplace_back([&, i] { found[i] = f.registry.Find(names[i % 4]); });
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(f.editsFilled, 1);
    EXPECT_EQ(f.listsFilled, 1);
    for (int i = 0; i < 8; ++i) {
      ASSERT_NE(found[i], nullptr);
      EXPECT_EQ(found[i], f.registry.Find(names[i % 4]));
    }
  }
}

// The standard registry's families declare exactly what they register: every name it lists is
// found, and building everything lists the same names.
TEST(RegistryFamilies, StandardFamiliesDeclareWhatTheyRegister) {
  const ClassRegistry& registry = StandardClasses();
  std::vector<std::string> all;
  for (const ClassInfo* info : registry.All()) all.push_back(info->name);
  EXPECT_EQ(all, registry.Names());
  for (const std::string& name : registry.Names()) {
    const ClassInfo* info = registry.Find(name);
    ASSERT_NE(info, nullptr) << name;
    EXPECT_EQ(info->name, name);
  }
}

// A component with a field for each kind of property, another class to refuse as a reference,
// and an item class for its collection.
struct TLinha : TObject {
  int width = 0;
};
struct TAlvo : TComponent {
  using TComponent::TComponent;
  static constexpr const char* kClassName = "TAlvo";
};
struct TCaixa : TComponent {
  using TComponent::TComponent;
  static constexpr const char* kClassName = "TCaixa";
  int number = -1;
  bool flag = false;
  std::string text;
  std::vector<std::string> lines;
  double real = 0;
  std::vector<std::uint8_t> bytes;
  TAlvo* target = nullptr;
  TNotifyEvent onGo;
  std::vector<std::unique_ptr<TLinha>> rows;
  TCaixa* inside = nullptr;
};

TEST(ClassBuilderSetters, EachKindReachesItsFieldConverted) {
  ClassInfo info;
  ClassInfo item;
  const EnumType kind{"TKind", {{"kA", 0}, {"kB", 5}}};
  ClassBuilder<TCaixa>(info)
      .Creatable(false)
      .Container<TCaixa>([](TCaixa& outer, TCaixa& c) { c.inside = &outer; })
      .Integer("Number", [](TCaixa& c, int v) { c.number = v; })
      .Boolean("Flag", [](TCaixa& c, bool v) { c.flag = v; })
      .Enum("Kind", kind, [](TCaixa& c, int v) { c.number = v; })
      .Set("Kinds", kind, [](TCaixa& c, int v) { c.number = v; })
      .String("Text", [](TCaixa& c, const std::string& v) { c.text = v; })
      .StringList("Lines", [](TCaixa& c, const std::vector<std::string>& v) { c.lines = v; })
      .Float("Real", [](TCaixa& c, double v) { c.real = v; })
      .Binary("Bytes", [](TCaixa& c, const std::vector<std::uint8_t>& v) { c.bytes = v; })
      .Reference<TAlvo>("Target", [](TCaixa& c, TAlvo* t) { c.target = t; })
      .Event("OnGo", [](TCaixa& c, TNotifyEvent e) { c.onGo = std::move(e); })
      .Collection<TLinha>(
          "Rows", item, [](TCaixa& c) { c.rows.clear(); },
          [](TCaixa& c) -> TLinha& { return *c.rows.emplace_back(std::make_unique<TLinha>()); });

  TCaixa box(nullptr);
  TObject& o = box;
  auto prop = [&](const char* name) {
    const PropertyInfo* p = info.FindProperty(name);
    EXPECT_NE(p, nullptr) << name;
    return p;
  };
  // Creatable makes a component of the class, not a visual one.
  ASSERT_NE(info.create, nullptr);
  std::unique_ptr<TComponent> made(info.create(nullptr));
  EXPECT_NE(dynamic_cast<TCaixa*>(made.get()), nullptr);
  EXPECT_FALSE(info.visual);

  // Numbers: an Integer is cut to int as the setter takes it; any non-zero Boolean is true.
  prop("Number")->setNumber(o, 7);
  EXPECT_EQ(box.number, 7);
  prop("Flag")->setNumber(o, 2);
  EXPECT_TRUE(box.flag);
  prop("Flag")->setNumber(o, 0);
  EXPECT_FALSE(box.flag);
  prop("Kind")->setNumber(o, 5);
  EXPECT_EQ(box.number, 5);
  EXPECT_EQ(prop("Kind")->enumType, &kind);
  prop("Kinds")->setNumber(o, 3);
  EXPECT_EQ(box.number, 3);
  EXPECT_EQ(prop("Kinds")->type, PropertyType::Set);

  prop("Text")->setText(o, "texto");
  EXPECT_EQ(box.text, "texto");
  prop("Lines")->setStrings(o, {"a", "b"});
  EXPECT_EQ(box.lines, (std::vector<std::string>{"a", "b"}));
  prop("Real")->setFloat(o, 0.25);
  EXPECT_EQ(box.real, 0.25);
  prop("Bytes")->setBytes(o, {1, 2});
  EXPECT_EQ(box.bytes, (std::vector<std::uint8_t>{1, 2}));

  // A reference takes its class or none, and refuses another class, leaving the field alone.
  TAlvo target(nullptr);
  TCaixa other(nullptr);
  EXPECT_EQ(prop("Target")->componentClass, "TAlvo");
  EXPECT_TRUE(prop("Target")->setComponent(o, &target));
  EXPECT_EQ(box.target, &target);
  EXPECT_FALSE(prop("Target")->setComponent(o, &other));
  EXPECT_EQ(box.target, &target);
  EXPECT_TRUE(prop("Target")->setComponent(o, nullptr));
  EXPECT_EQ(box.target, nullptr);

  // An event stores the handler of its type.
  int calls = 0;
  EXPECT_EQ(prop("OnGo")->eventType, "TNotifyEvent");
  prop("OnGo")->setEvent(o, std::any(TNotifyEvent([&calls](TObject*) { ++calls; })));
  ASSERT_TRUE(box.onGo);
  box.onGo(&box);
  EXPECT_EQ(calls, 1);

  // A collection hands out the item it added, and clears.
  const PropertyInfo* rows = prop("Rows");
  EXPECT_EQ(rows->itemClass, &item);
  TObject& added = rows->addItem(o);
  ASSERT_EQ(box.rows.size(), 1u);
  EXPECT_EQ(&added, box.rows[0].get());
  rows->clearItems(o);
  EXPECT_TRUE(box.rows.empty());

  // The container entry puts the component into its container.
  ASSERT_EQ(info.containers.size(), 1u);
  EXPECT_EQ(info.containers[0].className, "TCaixa");
  TCaixa outer(nullptr);
  info.containers[0].insert(outer, box);
  EXPECT_EQ(box.inside, &outer);
}

}  // namespace
