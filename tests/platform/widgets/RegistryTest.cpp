// Families of classes are built when first looked up, once, whichever thread asks; until then
// the registry knows only their names.
#include <gtest/gtest.h>

#include <atomic>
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

}  // namespace
