// What padrao's start-up builds of the class registry: its menu form names no class of a family
// of controls, so none of them is built; the first definition that names one builds that family
// alone. A process of its own, so nothing else has looked a class up before.
#include <gtest/gtest.h>

#include "app/UMenu.h"
#include "platform/widgets/Edits.h"
#include "platform/widgets/Registry.h"
#include "tests/forms/FormTestSupport.h"

namespace {

TEST(StartupRegistry, TheMenuFormBuildsNoFamilyOfControls) {
  const ClassRegistry& registry = StandardClasses();
  // Menus, pages, edits, buttons, dates and lists, each left to be built when first named.
  EXPECT_GE(registry.Families(), 6);

  auto menu = CreateForm<TFMenu>();
  menu->Show();
  EXPECT_EQ(registry.FamiliesBuilt(), 0);

  const FormClass withEdit = TestFormClass<TFPadrao>("TFComEdit", "FComEdit.form",
                                                     R"(inherited FComEdit: TFComEdit
  object edtNome: TEdit
    Left = 8
    Top = 48
    Width = 120
    Height = 21
    Text = 'Maria'
  end
end
)");
  auto form = CreateForm<TFPadrao>(withEdit);
  auto* edit = dynamic_cast<TEdit*>(form->FindComponent("edtNome"));
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->Text(), "Maria");
  EXPECT_EQ(registry.FamiliesBuilt(), 1);
}

}  // namespace
