// Loading forms: the menu form's three-definition chain read, merged and built, beside the same
// component tree built by hand through the layer's own classes (the floor any loader pays) and
// beside Qt's run-time loader building an equivalent tree from an equivalent .ui held in memory;
// then generated definitions of 100, 1,000 and 10,000 components, each beside its hand-built
// tree, for time and peak heap per component; and a definition of 200 components of every family
// of controls (edits, buttons, lists, menus, pages, dates) beside its hand-built tree. Every
// definition is loaded compiled, as programs embed it. Last, the first build of the menu form in
// a fresh process, loaded and by hand, each side in processes of its own, alternated.
//
// This machine changes speed for tens of seconds at a time, so the cases run round by round,
// each ratio is taken within a round and the median of the rounds is reported.
//
//   padrao_load_bench [--rounds=N] [--first-rounds=N] [Google Benchmark flags]
//   padrao_load_bench --first=load|hand     one first build in this process; prints its time
//   padrao_load_bench --first-only [--first-rounds=N]   only the first builds in fresh processes
#include <benchmark/benchmark.h>

#include <time.h>
#include <QApplication>
#include <QBuffer>
#include <QFrame>
#include <QLabel>
#include <QStatusBar>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "app/UMenu.h"
#include "bench/HeapCounter.h"
#include "platform/definitions/Stream.h"
#include "platform/widgets/Application.h"
#include "platform/widgets/Buttons.h"
#include "platform/widgets/Controls.h"
#include "platform/widgets/Dates.h"
#include "platform/widgets/Edits.h"
#include "platform/widgets/Lists.h"
#include "platform/widgets/Menus.h"
#include "platform/widgets/Pages.h"

#ifdef PADRAO_HAVE_QUILOADER
#include <QUiLoader>
#endif

namespace {

// Frees what an iteration built, outside the timed region. No event loop runs here, so the
// events Qt posts while building (polish, layout) pile up, and every widget freed would search
// the whole pile; they are dropped first, as the widgets they are for are about to go.
template <class T>
void FreeUntimed(benchmark::State& state, std::unique_ptr<T>& built) {
  state.PauseTiming();
  QCoreApplication::removePostedEvents(nullptr);
  built.reset();
  state.ResumeTiming();
}

// Builds a component tree by hand as the builder does: each component named and loading from
// its creation, put inside its parent at once, and once all exist told it is loaded, children
// before their parents and the form last; then every control lays out its children.
class HandBuilt {
 public:
  explicit HandBuilt(TForm& form) : created_{&form} { form.BeginLoading(); }
  void Reserve(int components) { created_.reserve(std::size_t(components)); }
  // `parent` is the control a control stands in; non-visual components have none.
  template <class C>
  C* Make(C* component, const std::string& name, TControl* parent) {
    component->SetName(name);
    component->BeginLoading();
    created_.push_back(component);
    if constexpr (std::is_base_of_v<TControl, C>) component->SetParent(parent);
    return component;
  }
  void Finish() {
    for (auto it = created_.rbegin(); it != created_.rend(); ++it) (*it)->Loaded();
    AlignAll(*static_cast<TForm*>(created_.front()));
  }

 private:
  static void AlignAll(TControl& control) {
    control.AlignControls();
    for (TControl* child : control.Controls()) AlignAll(*child);
  }
  std::vector<TComponent*> created_;
};

// ---- The menu form ----

void LoadMenu(benchmark::State& state) {
  for (auto _ : state) {
    auto form = std::make_unique<TFMenu>(nullptr);
    form->Load(TFMenu::Class());
    benchmark::DoNotOptimize(form.get());
    FreeUntimed(state, form);
  }
}
BENCHMARK(LoadMenu);

void SetFormFont(TFont& font, int height, TFontStyles style) {
  font.SetCharset(DEFAULT_CHARSET);
  font.SetColor(clWindowText);
  font.SetHeight(height);
  font.SetName("Tahoma");
  font.SetStyle(style);
}

// What the three definitions say, merged, written out by hand: the same classes, names, fields,
// properties and handlers, the same loading notifications and layout.
std::unique_ptr<TFMenu> HandBuiltMenu() {
  auto form = std::make_unique<TFMenu>(nullptr);
  TFMenu& f = *form;
  HandBuilt built(f);
  f.SetLeft(0);
  f.SetTop(0);
  f.SetCaption("FMenu");
  f.SetClientHeight(298);
  f.SetClientWidth(442);
  f.SetColor(clBtnFace);
  SetFormFont(f.Font(), -11, 0);
  f.SetPosition(poScreenCenter);
  f.OnCreate = [&f](TObject* sender) { f.FormCreate(sender); };
  f.OnShow = [&f](TObject* sender) { f.FormShow(sender); };
  f.SetPixelsPerInch(96);
  f.SetTextHeight(13);

  auto make = [&](auto* component, const char* name, TControl* parent) {
    return built.Make(component, name, parent);
  };
  TPanel* panel = f.pnlCabecalho = make(new TPanel(&f), "pnlCabecalho", &f);
  panel->SetLeft(0);
  panel->SetTop(0);
  panel->SetWidth(442);
  panel->SetHeight(41);
  panel->SetAlign(alTop);
  panel->SetBevelOuter(bvNone);
  panel->SetTabOrder(0);
  TImage* image = f.imgCabecalho = make(new TImage(&f), "imgCabecalho", panel);
  image->SetLeft(0);
  image->SetTop(0);
  image->SetWidth(442);
  image->SetHeight(39);
  image->SetAlign(alClient);
  image->SetStretch(true);
  TBevel* bevel = f.bvCabecalho = make(new TBevel(&f), "bvCabecalho", panel);
  bevel->SetLeft(0);
  bevel->SetTop(39);
  bevel->SetWidth(442);
  bevel->SetHeight(2);
  bevel->SetAlign(alBottom);
  bevel->SetShape(bsBottomLine);
  TLabel* title = f.lblCabecalho = make(new TLabel(&f), "lblCabecalho", panel);
  title->SetLeft(48);
  title->SetTop(3);
  title->SetWidth(394);
  title->SetHeight(32);
  title->SetAnchors(akLeft | akTop | akRight | akBottom);
  title->SetAutoSize(false);
  title->SetCaption("Teste");
  SetFormFont(title->Font(), -16, fsBold);
  title->SetParentFont(false);
  title->SetLayout(tlCenter);
  f.ALPadrao = make(new TActionList(&f), "ALPadrao", nullptr);  // not a control: no parent
  TStatusBar* status = f.stbMenu = make(new TStatusBar(&f), "stbMenu", &f);
  status->SetLeft(0);
  status->SetTop(272);
  status->SetWidth(442);
  status->SetHeight(26);
  status->Panels().Add().SetWidth(350);
  built.Finish();
  return form;
}

void HandBuiltMenu(benchmark::State& state) {
  for (auto _ : state) {
    auto form = HandBuiltMenu();
    benchmark::DoNotOptimize(form.get());
    FreeUntimed(state, form);
  }
}
BENCHMARK(HandBuiltMenu);

// The same window as Qt widgets, by hand: what Qt's own loader has to reach.
std::unique_ptr<QWidget> QtHandBuiltMenu() {
  auto window = std::make_unique<QWidget>();
  window->setObjectName("FMenu");
  window->setGeometry(0, 0, 442, 298);
  window->setWindowTitle("FMenu");
  QFont font("Tahoma");
  font.setPointSize(8);
  window->setFont(font);
  auto* panel = new QWidget(window.get());
  panel->setObjectName("pnlCabecalho");
  panel->setGeometry(0, 0, 442, 41);
  auto* image = new QLabel(panel);
  image->setObjectName("imgCabecalho");
  image->setGeometry(0, 0, 442, 39);
  image->setScaledContents(true);
  auto* line = new QFrame(panel);
  line->setObjectName("bvCabecalho");
  line->setGeometry(0, 39, 442, 2);
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  auto* title = new QLabel(panel);
  title->setObjectName("lblCabecalho");
  title->setGeometry(48, 3, 394, 32);
  QFont bold("Tahoma");
  bold.setPointSize(12);
  bold.setBold(true);
  title->setFont(bold);
  title->setText("Teste");
  title->setAlignment(Qt::AlignLeading | Qt::AlignLeft | Qt::AlignVCenter);
  auto* status = new QStatusBar(window.get());
  status->setObjectName("stbMenu");
  status->setGeometry(0, 272, 442, 26);
  return window;
}

void QtHandBuiltMenu(benchmark::State& state) {
  for (auto _ : state) {
    auto window = QtHandBuiltMenu();
    benchmark::DoNotOptimize(window.get());
    FreeUntimed(state, window);
  }
}
BENCHMARK(QtHandBuiltMenu);

#ifdef PADRAO_HAVE_QUILOADER
// The same tree as QtHandBuiltMenu, as Qt Designer would save it.
constexpr char kMenuUi[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<ui version="4.0">
 <class>FMenu</class>
 <widget class="QWidget" name="FMenu">
  <property name="geometry"><rect><x>0</x><y>0</y><width>442</width><height>298</height></rect></property>
  <property name="windowTitle"><string>FMenu</string></property>
  <property name="font"><font><family>Tahoma</family><pointsize>8</pointsize></font></property>
  <widget class="QWidget" name="pnlCabecalho">
   <property name="geometry"><rect><x>0</x><y>0</y><width>442</width><height>41</height></rect></property>
   <widget class="QLabel" name="imgCabecalho">
    <property name="geometry"><rect><x>0</x><y>0</y><width>442</width><height>39</height></rect></property>
    <property name="scaledContents"><bool>true</bool></property>
   </widget>
   <widget class="Line" name="bvCabecalho">
    <property name="geometry"><rect><x>0</x><y>39</y><width>442</width><height>2</height></rect></property>
    <property name="orientation"><enum>Qt::Horizontal</enum></property>
   </widget>
   <widget class="QLabel" name="lblCabecalho">
    <property name="geometry"><rect><x>48</x><y>3</y><width>394</width><height>32</height></rect></property>
    <property name="font"><font><family>Tahoma</family><pointsize>12</pointsize><bold>true</bold></font></property>
    <property name="text"><string>Teste</string></property>
    <property name="alignment"><set>Qt::AlignLeading|Qt::AlignLeft|Qt::AlignVCenter</set></property>
   </widget>
  </widget>
  <widget class="QStatusBar" name="stbMenu">
   <property name="geometry"><rect><x>0</x><y>272</y><width>442</width><height>26</height></rect></property>
  </widget>
 </widget>
 <resources/>
 <connections/>
</ui>
)";

// Made once, outside every timed region: constructing it loads Designer's plugins.
QUiLoader& Loader() {
  static QUiLoader loader;
  return loader;
}

void QUiLoaderMenu(benchmark::State& state) {
  const QByteArray ui(kMenuUi);
  for (auto _ : state) {
    QBuffer buffer;
    buffer.setData(ui);
    buffer.open(QIODevice::ReadOnly);
    std::unique_ptr<QWidget> window(Loader().load(&buffer));
    if (!window) {
      state.SkipWithError("QUiLoader could not build the form");
      break;
    }
    benchmark::DoNotOptimize(window.get());
    FreeUntimed(state, window);
  }
}
BENCHMARK(QUiLoaderMenu);
#endif

// ---- Generated forms ----

struct Generated {
  std::string stream;  // the text compiled, as padrao_embed_forms compiles a program's
  FormClass cls;
};

// A generated definition and its form class, made once for each key, outside the timed regions.
template <class MakeText>
const Generated& Generate(const std::string& key, MakeText makeText) {
  static std::map<std::string, std::unique_ptr<Generated>> made;
  auto& slot = made[key];
  if (!slot) {
    slot = std::make_unique<Generated>();
    def::CompileResult compiled = def::CompileDefinition(makeText(), "FGerado.form");
    if (!compiled.ok()) std::abort();
    slot->stream = std::move(compiled.stream);
    slot->cls = FormClassBuilder<TForm>("TFGerado", nullptr, "FGerado.form", slot->stream).Build();
  }
  return *slot;
}

// The form of every generated definition, as its header says it and as code sets it.
constexpr char kGeneratedHeader[] =
    "object FGerado: TFGerado\n  Caption = 'Gerado'\n  ClientHeight = 600\n"
    "  ClientWidth = 800\n  Font.Height = -11\n  Font.Name = 'Tahoma'\n"
    "  PixelsPerInch = 96\n  TextHeight = 13\n";

void SetGeneratedForm(TForm& f) {
  f.SetCaption("Gerado");
  f.SetClientHeight(600);
  f.SetClientWidth(800);
  f.Font().SetHeight(-11);
  f.Font().SetName("Tahoma");
  f.SetPixelsPerInch(96);
  f.SetTextHeight(13);
}

// Components: the form itself, then panels across it, each holding up to nine labels.
bool StartsPanel(int i) { return (i - 1) % 10 == 0; }

const Generated& GeneratedForm(int components) {
  return Generate(std::to_string(components), [components] {
    std::string t = kGeneratedHeader;
    for (int i = 1; i < components; ++i) {
      const std::string n = std::to_string(i);
      if (StartsPanel(i)) {
        if (i > 1) t += "  end\n";
        t += "  object Painel" + n + ": TPanel\n    Left = " + std::to_string(i % 500) +
             "\n    Top = 8\n    Width = 300\n    Height = 200\n    BevelOuter = bvNone\n";
      } else {
        t += "    object Rotulo" + n +
             ": TLabel\n      Left = 8\n      Top = " + std::to_string((i % 10) * 18) +
             "\n      Width = 80\n      Height = 13\n" + "      Caption = 'Rotulo " + n +
             "'\n    end\n";
      }
    }
    if (components > 1) t += "  end\n";
    t += "end\n";
    return t;
  });
}

std::unique_ptr<TForm> LoadGenerated(int components) {
  auto form = std::make_unique<TForm>(nullptr);
  form->Load(GeneratedForm(components).cls);
  return form;
}

// The generated definition's tree written out by hand, property by property.
std::unique_ptr<TForm> HandBuiltGenerated(int components) {
  auto form = std::make_unique<TForm>(nullptr);
  TForm& f = *form;
  HandBuilt built(f);
  built.Reserve(components);
  SetGeneratedForm(f);
  TPanel* panel = nullptr;
  for (int i = 1; i < components; ++i) {
    const std::string n = std::to_string(i);
    if (StartsPanel(i)) {
      panel = built.Make(new TPanel(&f), "Painel" + n, &f);
      panel->SetLeft(i % 500);
      panel->SetTop(8);
      panel->SetWidth(300);
      panel->SetHeight(200);
      panel->SetBevelOuter(bvNone);
    } else {
      TLabel* label = built.Make(new TLabel(&f), "Rotulo" + n, panel);
      label->SetLeft(8);
      label->SetTop((i % 10) * 18);
      label->SetWidth(80);
      label->SetHeight(13);
      label->SetCaption("Rotulo " + n);
    }
  }
  built.Finish();
  return form;
}

void LoadGenerated(benchmark::State& state) {
  const int components = int(state.range(0));
  GeneratedForm(components);  // generated outside the timed region
  for (auto _ : state) {
    auto form = LoadGenerated(components);
    benchmark::DoNotOptimize(form.get());
    FreeUntimed(state, form);
  }
}
BENCHMARK(LoadGenerated)->Arg(100)->Arg(1000)->Arg(10000);

void HandBuiltGenerated(benchmark::State& state) {
  const int components = int(state.range(0));
  for (auto _ : state) {
    auto form = HandBuiltGenerated(components);
    benchmark::DoNotOptimize(form.get());
    FreeUntimed(state, form);
  }
}
BENCHMARK(HandBuiltGenerated)->Arg(100)->Arg(1000)->Arg(10000);

// ---- The controls of every family ----

// 200 components: a menu bar of four items, a page control of four pages, and on the pages 19
// groups of ten controls, one of each kind below. Each kind is written once here, as definition
// lines and as the same setters in the same order, so the loaded and the hand-built trees agree.
struct ControlKind {
  const char* className;
  int width, height;
  const char* lines;  // after Left, Top, Width and Height, one property a line
  TControl* (*create)(TForm& owner);
  void (*set)(TControl& control);
};

template <class C>
TControl* Create(TForm& owner) {
  return new C(&owner);
}

const ControlKind kControlKinds[] = {
    {"TEdit", 145, 21, "Text = 'Texto'", Create<TEdit>,
     [](TControl& c) { static_cast<TEdit&>(c).SetText("Texto"); }},
    {"TMemo", 145, 45, "Lines.Strings = (\n'linha 1'\n'linha 2')", Create<TMemo>,
     [](TControl& c) {
       static_cast<TMemo&>(c).Lines().Assign({"linha 1", "linha 2"});
     }},
    {"TButton", 75, 25, "Caption = 'Salvar'", Create<TButton>,
     [](TControl& c) { static_cast<TButton&>(c).SetCaption("Salvar"); }},
    {"TCheckBox", 97, 17, "Caption = 'Ativo'\nChecked = True", Create<TCheckBox>,
     [](TControl& c) {
       auto& box = static_cast<TCheckBox&>(c);
       box.SetCaption("Ativo");
       box.SetChecked(true);
     }},
    {"TRadioGroup", 145, 45,
     "Caption = 'Tipo'\nColumns = 2\nItemIndex = 0\nItems.Strings = (\n'Sim'\n'N\u00e3o')",
     Create<TRadioGroup>,
     [](TControl& c) {
       auto& group = static_cast<TRadioGroup&>(c);
       group.SetCaption("Tipo");
       group.SetColumns(2);
       group.SetItemIndex(0);
       group.Items().Assign({"Sim", "N\u00e3o"});
     }},
    {"TComboBox", 145, 21,
     "Style = csDropDownList\nItemIndex = 0\nItems.Strings = (\n'MG'\n'SP'\n'RJ')",
     Create<TComboBox>,
     [](TControl& c) {
       auto& combo = static_cast<TComboBox&>(c);
       combo.SetStyle(csDropDownList);
       combo.SetItemIndex(0);
       combo.Items().Assign({"MG", "SP", "RJ"});
     }},
    {"TListBox", 145, 45, "Items.Strings = (\n'um'\n'dois'\n'tr\u00eas')", Create<TListBox>,
     [](TControl& c) {
       static_cast<TListBox&>(c).Items().Assign({"um", "dois", "tr\u00eas"});
     }},
    {"TListView", 145, 60,
     "ViewStyle = vsReport\nColumns = <\nitem\nCaption = 'Nome'\nWidth = 80\nend\nitem\n"
     "Caption = 'Valor'\nWidth = 60\nend>",
     Create<TListView>,
     [](TControl& c) {
       auto& view = static_cast<TListView&>(c);
       view.SetViewStyle(vsReport);
       view.Columns().Clear();
       TListColumn& name = view.Columns().Add();
       name.SetCaption("Nome");
       name.SetWidth(80);
       TListColumn& value = view.Columns().Add();
       value.SetCaption("Valor");
       value.SetWidth(60);
     }},
    {"TDateTimePicker", 121, 21, "Date = 45292.0", Create<TDateTimePicker>,
     [](TControl& c) { static_cast<TDateTimePicker&>(c).SetDate(45292.0); }},
    {"TProgressBar", 145, 17, "Position = 40", Create<TProgressBar>,
     [](TControl& c) { static_cast<TProgressBar&>(c).SetPosition(40); }},
};
constexpr int kControlGroups = 19, kPages = 4, kMenuItems = 4;
constexpr int kControlComponents = 2 + kMenuItems + kPages + kControlGroups * 10;
static_assert(std::size(kControlKinds) == 10 && kControlComponents == 200);

// Where the controls of a group stand: the group's column across its page, the kinds one under
// the other.
int GroupLeft(int group) { return 8 + group / kPages * 155; }
int KindTop(int kind) {
  int top = 4;
  for (int k = 0; k < kind; ++k) top += kControlKinds[k].height + 6;
  return top;
}

const Generated& ControlsForm() {
  return Generate("controls", [] {
    std::string t = kGeneratedHeader;
    t += "  Menu = mnuPrincipal\n  object mnuPrincipal: TMainMenu\n";
    for (int i = 0; i < kMenuItems; ++i)
      t += "    object miMenu" + std::to_string(i) + ": TMenuItem\n      Caption = 'Menu " +
           std::to_string(i) + "'\n    end\n";
    t += "  end\n  object pgcPaginas: TPageControl\n    Left = 0\n    Top = 0\n"
         "    Width = 800\n    Height = 600\n";
    for (int page = 0; page < kPages; ++page) {
      t += "    object tabPagina" + std::to_string(page) +
           ": TTabSheet\n      Caption = 'P\u00e1gina " + std::to_string(page) + "'\n";
      for (int group = page; group < kControlGroups; group += kPages) {
        for (int k = 0; k < 10; ++k) {
          const ControlKind& kind = kControlKinds[k];
          t += "      object ctl" + std::to_string(group) + "_" + std::to_string(k) + ": " +
               kind.className + "\n        Left = " + std::to_string(GroupLeft(group)) +
               "\n        Top = " + std::to_string(KindTop(k)) +
               "\n        Width = " + std::to_string(kind.width) +
               "\n        Height = " + std::to_string(kind.height) + "\n        ";
          for (const char* c = kind.lines; *c; ++c)
            t += *c == '\n' ? std::string("\n        ") : std::string(1, *c);
          t += "\n      end\n";
        }
      }
      t += "    end\n";
    }
    t += "  end\nend\n";
    return t;
  });
}

std::unique_ptr<TForm> LoadControls() {
  auto form = std::make_unique<TForm>(nullptr);
  form->Load(ControlsForm().cls);
  return form;
}

std::unique_ptr<TForm> HandBuiltControls() {
  auto form = std::make_unique<TForm>(nullptr);
  TForm& f = *form;
  HandBuilt built(f);
  built.Reserve(kControlComponents + 1);
  SetGeneratedForm(f);
  auto* menu = built.Make(new TMainMenu(&f), "mnuPrincipal", nullptr);
  for (int i = 0; i < kMenuItems; ++i) {
    auto* item = built.Make(new TMenuItem(&f), "miMenu" + std::to_string(i), nullptr);
    menu->Items()->Add(item);
    item->SetCaption("Menu " + std::to_string(i));
  }
  auto* pages = built.Make(new TPageControl(&f), "pgcPaginas", &f);
  pages->SetLeft(0);
  pages->SetTop(0);
  pages->SetWidth(800);
  pages->SetHeight(600);
  for (int page = 0; page < kPages; ++page) {
    auto* sheet = built.Make(new TTabSheet(&f), "tabPagina" + std::to_string(page), pages);
    sheet->SetPageControl(pages);
    sheet->SetCaption("P\u00e1gina " + std::to_string(page));
    for (int group = page; group < kControlGroups; group += kPages) {
      for (int k = 0; k < 10; ++k) {
        const ControlKind& kind = kControlKinds[k];
        TControl* control = built.Make(
            kind.create(f), "ctl" + std::to_string(group) + "_" + std::to_string(k), sheet);
        control->SetLeft(GroupLeft(group));
        control->SetTop(KindTop(k));
        control->SetWidth(kind.width);
        control->SetHeight(kind.height);
        kind.set(*control);
      }
    }
  }
  // The builder sets references once every component exists.
  f.SetMenu(menu);
  built.Finish();
  return form;
}

// What the controls form holds, component by component: class, name, parent and bounds, and the
// texts that show which setters ran. The two ways of building it must give the same, or their
// ratio compares different work.
std::string Describe(const TForm& form) {
  std::string d = form.Menu() ? "menu " + form.Menu()->Name() + "\n" : "no menu\n";
  for (TComponent* c : form.Components()) {
    d += c->ClassName() + " " + c->Name();
    if (auto* control = dynamic_cast<const TControl*>(c))
      d += " in " + control->Parent()->Name() + " at " + std::to_string(control->Left()) + "," +
           std::to_string(control->Top()) + " " + std::to_string(control->Width()) + "x" +
           std::to_string(control->Height());
    if (auto* edit = dynamic_cast<const TEdit*>(c)) d += " " + edit->Text();
    if (auto* combo = dynamic_cast<const TComboBox*>(c)) d += " " + combo->Text();
    if (auto* group = dynamic_cast<const TRadioGroup*>(c))
      d += " " + std::to_string(group->ItemIndex());
    if (auto* view = dynamic_cast<TListView*>(c))
      d += " " + std::to_string(view->Columns().Count()) + " columns";
    if (auto* picker = dynamic_cast<const TDateTimePicker*>(c))
      d += " " + std::to_string(picker->Date());
    d += "\n";
  }
  return d;
}

bool ControlsTreesAgree() {
  const std::string loaded = Describe(*LoadControls()), byHand = Describe(*HandBuiltControls());
  QCoreApplication::removePostedEvents(nullptr);
  if (loaded == byHand) return true;
  std::fprintf(stderr, "the loaded controls form differs from the hand-built one:\n%s\n---\n%s",
               loaded.c_str(), byHand.c_str());
  return false;
}

void LoadControls(benchmark::State& state) {
  ControlsForm();  // generated outside the timed region
  for (auto _ : state) {
    auto form = LoadControls();
    benchmark::DoNotOptimize(form.get());
    FreeUntimed(state, form);
  }
}
// Tens of milliseconds an iteration: a longer minimum gives each round several.
BENCHMARK(LoadControls)->MinTime(0.5);

void HandBuiltControls(benchmark::State& state) {
  for (auto _ : state) {
    auto form = HandBuiltControls();
    benchmark::DoNotOptimize(form.get());
    FreeUntimed(state, form);
  }
}
BENCHMARK(HandBuiltControls)->MinTime(0.5);

// The most heap the building of one form took, above what was held before it.
template <class Build>
std::int64_t PeakHeapOf(Build build) {
  QCoreApplication::removePostedEvents(nullptr);
  heap::ResetPeak();
  const std::int64_t before = heap::LiveBytes();
  {
    auto built = build();
    benchmark::DoNotOptimize(built.get());
    QCoreApplication::removePostedEvents(nullptr);
  }
  return heap::PeakBytes() - before;
}

// ---- Rounds ----

// Collects each round's median CPU time per benchmark; prints the table of the first round only.
class RoundReporter : public benchmark::ConsoleReporter {
 public:
  bool print = true;
  std::map<std::string, double> times;  // nanoseconds, this round

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.error_occurred || run.run_type != Run::RT_Iteration) continue;
      // Named without the options of the run (a longer minimum time), as the ratios name them.
      benchmark::BenchmarkName name = run.run_name;
      name.min_time.clear();
      times[name.str()] = run.GetAdjustedCPUTime();
    }
    if (print) ConsoleReporter::ReportRuns(runs);
  }
  bool ReportContext(const Context& context) override {
    return print ? ConsoleReporter::ReportContext(context) : true;
  }
};

// ---- The first build in a fresh process ----

double ProcessCpuNanoseconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e9 + double(t.tv_nsec);
}

// Run as `--first=load` or `--first=hand` in a process of its own: the window system is started
// untimed (both sides pay it alike), then the first menu form is built, with everything done
// once per process on the way (class descriptions, the registry, reading the definitions), and
// its CPU time printed in nanoseconds.
int FirstBuild(const std::string& side) {
  Application.Initialize();
  const double start = ProcessCpuNanoseconds();
  std::unique_ptr<TFMenu> form;
  if (side == "load") {
    form = std::make_unique<TFMenu>(nullptr);
    form->Load(TFMenu::Class());
  } else {
    form = HandBuiltMenu();
  }
  const double elapsed = ProcessCpuNanoseconds() - start;
  benchmark::DoNotOptimize(form.get());
  std::printf("%.0f\n", elapsed);
  QCoreApplication::removePostedEvents(nullptr);
  form.reset();
  Application.Shutdown();
  return 0;
}

// The time a fresh process of this program gives for one side's first build.
double FirstBuildIn(const std::string& side) {
  // popen runs a shell, whose /proc/self/exe would be the shell itself.
  static const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  const std::string command = "'" + self + "' --first=" + side;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return 0;
  double ns = 0;
  if (std::fscanf(pipe, "%lf", &ns) != 1) ns = 0;
  return pclose(pipe) == 0 ? ns : 0;
}

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The first builds in fresh processes, the two sides alternated and the side going first swapped
// each round; returns the ratios of the pairs.
std::vector<double> FirstBuilds(int rounds) {
  std::vector<double> firstLoad, firstHand, ratios;
  for (int round = 0; round < rounds; ++round) {
    const bool loadFirst = round % 2 == 0;
    const double a = FirstBuildIn(loadFirst ? "load" : "hand");
    const double b = FirstBuildIn(loadFirst ? "hand" : "load");
    const double load = loadFirst ? a : b;
    const double hand = loadFirst ? b : a;
    if (load > 0 && hand > 0) {
      firstLoad.push_back(load);
      firstHand.push_back(hand);
      ratios.push_back(load / hand);
    }
  }
  std::printf(
      "  first menu form in a fresh process (median of %d): load %.0f us, hand-built "
      "%.0f us\n",
      rounds, Median(firstLoad) / 1e3, Median(firstHand) / 1e3);
  return ratios;
}

}  // namespace

int main(int argc, char** argv) {
  // No window is shown: the offscreen platform builds the same widgets without a display.
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  int rounds = 15;
  int firstRounds = 15;
  bool firstOnly = false;
  std::vector<char*> args;
  bool minTimeGiven = false;
  for (int i = 0; i < argc; ++i) {
    if (std::strncmp(argv[i], "--first=", 8) == 0) return FirstBuild(argv[i] + 8);
    if (std::strcmp(argv[i], "--first-only") == 0) {
      firstOnly = true;
      continue;
    }
    if (std::strncmp(argv[i], "--rounds=", 9) == 0) {
      rounds = std::max(1, std::atoi(argv[i] + 9));
      continue;
    }
    if (std::strncmp(argv[i], "--first-rounds=", 15) == 0) {
      firstRounds = std::max(1, std::atoi(argv[i] + 15));
      continue;
    }
    minTimeGiven = minTimeGiven || std::strncmp(argv[i], "--benchmark_min_time", 20) == 0;
    args.push_back(argv[i]);
  }
  if (firstOnly) {
    std::printf("load_menu_first_vs_hand_built: %.3f\n", Median(FirstBuilds(firstRounds)));
    return 0;
  }
  static char minTime[] = "--benchmark_min_time=0.05";
  if (!minTimeGiven) args.push_back(minTime);
  int count = int(args.size());
  benchmark::Initialize(&count, args.data());
  if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;

  Application.Initialize();
  if (!ControlsTreesAgree()) return 1;
#ifdef PADRAO_HAVE_QUILOADER
  Loader();
#endif

  RoundReporter reporter;
  std::map<std::string, std::vector<double>> ratios;
  auto ratio = [&](const std::string& key, const std::string& a, const std::string& b,
                   double scale = 1) {
    const double ta = reporter.times[a];
    const double tb = reporter.times[b];
    if (ta > 0 && tb > 0) ratios[key].push_back(ta / tb * scale);
  };
  for (int round = 0; round < rounds; ++round) {
    reporter.times.clear();
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.print = false;
    ratio("load_menu_vs_hand_built", "LoadMenu", "HandBuiltMenu");
    ratio("load_menu_vs_quiloader", "LoadMenu", "QUiLoaderMenu");
    ratio("load_controls_vs_hand_built", "LoadControls", "HandBuiltControls");
    ratio("quiloader_vs_qt_hand_built", "QUiLoaderMenu", "QtHandBuiltMenu");
    for (const char* n : {"100", "1000", "10000"})
      ratio(std::string("load_") + n + "_vs_hand_built", std::string("LoadGenerated/") + n,
            std::string("HandBuiltGenerated/") + n);
    // Per component: 10 times the components, so a tenth of the time each.
    ratio("load_per_component_10k_vs_1k", "LoadGenerated/10000", "LoadGenerated/1000", 0.1);
    ratio("hand_built_per_component_10k_vs_1k", "HandBuiltGenerated/10000",
          "HandBuiltGenerated/1000", 0.1);
    // The loader's growth beyond what the components themselves grow, both in this round.
    const double loadGrowth =
        reporter.times["LoadGenerated/10000"] / reporter.times["LoadGenerated/1000"];
    const double handGrowth =
        reporter.times["HandBuiltGenerated/10000"] / reporter.times["HandBuiltGenerated/1000"];
    if (loadGrowth > 0 && handGrowth > 0)
      ratios["load_growth_vs_hand_built_growth"].push_back(loadGrowth / handGrowth);
    std::fprintf(stderr, "round %d of %d\n", round + 1, rounds);
  }

  std::printf("\nper component, last round (CPU time; peak heap while building):\n");
  std::map<std::string, double> memory;
  for (int n : {100, 1000, 10000}) {
    std::string arg = std::to_string(n);
    arg.insert(arg.begin(), '/');
    const double loadBytes = double(PeakHeapOf([n] { return LoadGenerated(n); }));
    const double handBytes = double(PeakHeapOf([n] { return HandBuiltGenerated(n); }));
    memory[std::to_string(n)] = loadBytes / handBytes;
    std::printf("  %5d components: load %.2f us, %.0f bytes; hand-built %.2f us, %.0f bytes\n", n,
                reporter.times["LoadGenerated" + arg] / 1e3 / n, loadBytes / n,
                reporter.times["HandBuiltGenerated" + arg] / 1e3 / n, handBytes / n);
  }
  const double menuLoadBytes = double(PeakHeapOf([] {
    auto form = std::make_unique<TFMenu>(nullptr);
    form->Load(TFMenu::Class());
    return form;
  }));
  const double menuHandBytes = double(PeakHeapOf([] { return HandBuiltMenu(); }));
  std::printf("  menu form: load %.0f bytes, hand-built %.0f bytes\n", menuLoadBytes,
              menuHandBytes);

  ratios["load_menu_first_vs_hand_built"] = FirstBuilds(firstRounds);

  std::printf("\nmedians over %d rounds of the ratios within each round:\n", rounds);
  for (const auto& [name, values] : ratios)
    std::printf("  %s: %.3f\n", name.c_str(), Median(values));
  std::printf("\nload_menu_vs_hand_built: %.3f\n", Median(ratios["load_menu_vs_hand_built"]));
  if (!ratios["load_menu_vs_quiloader"].empty())
    std::printf("load_menu_vs_quiloader: %.3f\n", Median(ratios["load_menu_vs_quiloader"]));
  else
    std::printf("load_menu_vs_quiloader: not measured (Qt's UiTools missing)\n");
  std::printf("load_menu_first_vs_hand_built: %.3f\n",
              Median(ratios["load_menu_first_vs_hand_built"]));
  std::printf("load_controls_vs_hand_built: %.3f\n", Median(ratios["load_controls_vs_hand_built"]));
  std::printf("load_per_component_10k_vs_1k: %.3f\n",
              Median(ratios["load_per_component_10k_vs_1k"]));
  std::printf("load_growth_vs_hand_built_growth: %.3f\n",
              Median(ratios["load_growth_vs_hand_built_growth"]));
  std::printf("load_memory_10k_vs_hand_built: %.3f\n", memory["10000"]);
  benchmark::Shutdown();
  Application.Shutdown();
  return 0;
}
