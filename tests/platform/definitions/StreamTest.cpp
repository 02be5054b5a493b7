// Compiled definitions: every definition of the tree reads back from its stream as the very tree
// its text gives, and the stream reader refuses what the text reader would never give.
#include "platform/definitions/Stream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "DefinitionTestSupport.h"
#include "platform/definitions/Merge.h"
#include "platform/definitions/Reader.h"
#include "platform/definitions/StreamChain.h"

namespace def {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps CR LF and other bytes as they are on disk, which the positions depend on. A
// file that cannot be opened gives an empty string.
std::string FileText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Text -> stream -> tree against text -> tree: the same content and the same positions. A text
// the reader refuses gives the compiler exactly the reader's errors and no stream.
void ExpectSameThroughStream(std::string_view text, const std::string& label) {
  // The label is added to failures below, since one test runs this helper over many definitions.
  SCOPED_TRACE(label);
  const ReadResult read = ReadDefinition(text, label);
  const CompileResult compiled = CompileDefinition(text, label);
  // A refused text is a valid case, not a failure: the bad definitions come through here too.
  // There is no tree to compare then, so the branch ends the check.
  if (!read.ok()) {
    EXPECT_FALSE(compiled.ok());
    EXPECT_EQ(test::ErrorText(compiled.errors), test::ErrorText(read.errors));
    EXPECT_TRUE(compiled.stream.empty());
    return;
  }
  // A fatal check in this helper leaves the helper alone. The calling loop goes on with the next
  // definition.
  ASSERT_TRUE(compiled.ok()) << test::ErrorText(compiled.errors);
  ASSERT_TRUE(IsStream(compiled.stream));
  // The class passed in need not be the one the definition declares: forms of various classes are
  // read back here under TFTeste.
  const ReadResult back = ReadStream(compiled.stream, label, "TFTeste");
  ASSERT_TRUE(back.ok()) << test::ErrorText(back.errors);
  EXPECT_TRUE(SameContent(back.root, read.root));
  EXPECT_TRUE(SamePositions(back.root, read.root));
  // Writing is deterministic: the tree read back writes the same bytes.
  EXPECT_EQ(WriteStream(back.root), compiled.stream);
}

TEST(StreamTest, EveryDefinitionOfTheTreeReadsBackAsItsText) {
  const fs::path top = PADRAO_SOURCE_DIR;
  std::vector<fs::path> forms;
  // The iterator is spelled out because skipping a directory is a call on the iterator itself,
  // which a range-based for would hide.
  for (auto it = fs::recursive_directory_iterator(top); it != fs::recursive_directory_iterator();
       ++it) {
    const std::string name = it->path().filename().string();
    if (it->is_directory() && (name == "build" || name.starts_with("."))) {
      // This must come before the increment that continue leads to, as that increment is what
      // would step into the directory.
      it.disable_recursion_pending();
      continue;
    }
    if (it->is_regular_file() && it->path().extension() == ".form") forms.push_back(it->path());
  }
  // The shipped forms, the test corpora of bad definitions and the outside project's.
  bool shipped = false;
  // These two flags keep the test from passing on nothing: with a wrong top directory the loop
  // would run over an empty list and report success.
  bool corpus = false;
  for (const fs::path& path : forms) {
    const std::string relative = fs::relative(path, top).string();
    shipped = shipped || relative == "forms/FPadrao.form";
    corpus = corpus || relative.starts_with("tests/forms/bad/");
    ExpectSameThroughStream(FileText(path), relative);
  }
  EXPECT_TRUE(shipped && corpus) << forms.size() << " definitions found under " << top;

  // The fuzzers' seeds: chains of definitions separated by NUL bytes.
  std::size_t links = 0;
  for (const auto& entry : fs::recursive_directory_iterator(top / "tests/fuzz/seeds")) {
    if (!entry.is_regular_file()) continue;
    const std::string chain = FileText(entry.path());
    // The <= lets a last empty piece be tested too, as in an empty file or a chain ending in NUL.
    // For "ab", NUL, "c" the pieces are 0 to 2 and 3 to 4; begin then becomes 5, past the size of
    // 4, and the loop ends.
    for (std::size_t begin = 0; begin <= chain.size();) {
      // With no further NUL, find gives npos, and min turns that into the end of the file.
      const std::size_t end = std::min(chain.find('\0', begin), chain.size());
      ExpectSameThroughStream(std::string_view(chain).substr(begin, end - begin),
                              entry.path().filename().string() + "#" + std::to_string(links++));
      begin = end + 1;
    }
  }
  // Guards against a seed directory that yields next to nothing, for which the loop above would
  // pass unnoticed.
  EXPECT_GT(links, 3u);
}

// Sets the kind and leaves the rest at its defaults, which makes an empty set, collection or
// binary value.
Value OfKind(Value::Kind kind) {
  Value value;
  value.kind = kind;
  return value;
}

// Puts one position on the object, its name and its class. Left out, it is a position without a
// file.
Node Object(std::string name, std::string className, SourcePos pos = {}) {
  Node node;
  node.name = std::move(name);
  node.className = std::move(className);
  node.pos = node.namePos = node.classPos = pos;
  return node;
}

// Every kind of value at the edges of its range, positions with no file and from two files (as a
// merged tree holds them), and nothing shared between names that differ only in case.
Node EveryValue() {
  const SourcePos a{"A.form", 3, 7};
  const SourcePos b{"B.form", 100000, 1};
  // Tests below reach these properties by index: 1 is Maior, 3 ZeroNegativo, 6 Caption, 9 Anchors,
  // 14 Panels. Add new ones at the end, or those tests will spoil or check the wrong value.
  Node root;
  root.name = "FTudo";
  root.className = "TFTudo";
  root.pos = a;
  // classPos of the root is left unset, so one object mixes positions with and without a file.
  root.namePos = {"A.form", 1, 8};
  // Gives the property and its value the same position, and takes the value by copy so that the
  // caller's stays usable.
  auto add = [&](std::string name, Value value, SourcePos pos) {
    value.pos = pos;
    root.properties.push_back({std::move(name), pos, std::move(value)});
  };
  auto integer = [](std::int64_t n) {
    Value v;
    v.kind = Value::Kind::Integer;
    v.integer = n;
    return v;
  };
  auto real = [](double d) {
    Value v;
    v.kind = Value::Kind::Float;
    v.real = d;
    return v;
  };
  add("Menor", integer(std::numeric_limits<std::int32_t>::min()), a);
  add("Maior", integer(std::numeric_limits<std::int32_t>::max()), b);
  add("Zero", integer(0), {});
  add("ZeroNegativo", real(-0.0), a);
  add("Subnormal", real(std::numeric_limits<double>::denorm_min()), a);
  add("Maximo", real(std::numeric_limits<double>::max()), a);
  Value text;
  text.kind = Value::Kind::String;
  // The length is given because the text holds a NUL: built from the literal alone, the string
  // would stop after the seven bytes before it.
  text.text = std::string("Padr\xC3\xA3o\0\r\n", 9);
  add("Caption", text, a);
  Value empty;
  empty.kind = Value::Kind::String;
  add("Hint", empty, a);
  Value ident;
  ident.kind = Value::Kind::Identifier;
  ident.text = "FPadrao.pmMenu";
  add("PopupMenu", ident, a);
  Value set;
  set.kind = Value::Kind::Set;
  // akLeft and AKLEFT must each come back in their own spelling; a table of names that ignored
  // case would merge them.
  set.set = {"akLeft", "AKLEFT", "akTop"};
  add("Anchors", set, a);
  add("Font.Style", OfKind(Value::Kind::Set), a);
  Value list;
  list.kind = Value::Kind::StringList;
  // The long string is exactly at the limit and must pass; one byte more is refused in a later
  // test.
  list.strings = {"", "Ativo", std::string(kMaxStringBytes, 'x')};
  add("Items.Strings", list, a);
  Value bytes;
  bytes.kind = Value::Kind::Binary;
  bytes.bytes = {0x00, 0x89, 0xFF};
  add("Picture.Data", bytes, a);
  add("Vazio.Data", OfKind(Value::Kind::Binary), a);
  Value items;
  items.kind = Value::Kind::Collection;
  CollectionItem item;
  item.pos = b;
  Value inner;
  inner.kind = Value::Kind::Collection;
  // Two items without properties or positions, inside an item of another collection: counts have
  // to survive even where there is nothing else to store.
  inner.items.resize(2);
  item.properties.push_back({"Sub", b, inner});
  item.properties.push_back({"Width", b, integer(-1)});
  items.items = {item, CollectionItem{}};
  add("Panels", items, a);
  Node child;
  child.inherited = true;
  child.name = "pnl";
  child.className = "TPanel";
  child.pos = b;
  child.classPos = {"B.form", 2, 9};
  // Differs in case alone from Menor on the root. That is allowed, since names must be unique
  // within one object and not across the tree.
  child.properties.push_back({"menor", b, integer(1)});
  child.children.push_back(Object("Interno", "TLabel", a));
  root.children.push_back(child);
  return root;
}

TEST(StreamTest, AnyTreeRoundTripsWithItsPositions) {
  const Node tree = EveryValue();
  const std::string stream = WriteStream(tree);
  const ReadResult back = ReadStream(stream, "A.form", "TFTudo");
  ASSERT_TRUE(back.ok()) << test::ErrorText(back.errors);
  EXPECT_TRUE(SameContent(back.root, tree));
  EXPECT_TRUE(SamePositions(back.root, tree));
  // Asked for directly, because == cannot tell -0.0 from 0.0.
  EXPECT_TRUE(std::signbit(back.root.properties[3].value.real));
  EXPECT_EQ(back.root.properties[2].value.pos.file.str(), "");
  EXPECT_EQ(back.root.children[0].pos.file.str(), "B.form");
  EXPECT_EQ(WriteStream(back.root), stream);

  // A position or a value changed is seen: the comparisons the round trips rest on can fail.
  Node moved = tree;
  moved.children[0].children[0].classPos.column += 1;
  EXPECT_FALSE(SamePositions(moved, tree));
  Node renamed = tree;
  // The value goes from the int32 minimum to one above it and so stays in range. The stream is
  // therefore still accepted, and the comparison fails for the changed value alone.
  renamed.properties[0].value.integer += 1;
  EXPECT_FALSE(SameContent(ReadStream(WriteStream(renamed), "A.form", "TFTudo").root, tree));
}

// The single error a refused stream gives.
std::string Refusal(std::string_view stream) {
  const ReadResult read = ReadStream(stream, "FTudo.form", "TFTudo");
  // A word in place of an error text lets callers compare both outcomes as strings.
  if (read.ok()) return "accepted";
  EXPECT_EQ(read.errors.size(), 1u);
  return read.errors[0].ToString();
}

TEST(StreamTest, RefusesAStreamOfAnotherFormatOrVersion) {
  const std::string stream = WriteStream(EveryValue());
  std::string newer = stream;
  // The version is the byte right after the signature. Raising it to 2 leaves the rest of the
  // stream intact, so the refusal rests on that byte.
  newer[kStreamSignature.size()] = 2;
  EXPECT_EQ(Refusal(newer),
            "FTudo.form: the compiled definition of TFTudo is a form stream of version 2, but "
            "this library reads version 1; build the program again against this library");
  std::string other = stream;
  other[1] = 'X';
  EXPECT_EQ(Refusal(other),
            "FTudo.form: the compiled definition of TFTudo is not a form stream: it does not "
            "begin with the stream's signature; build the program again against this library");
  EXPECT_FALSE(IsStream(other));
  EXPECT_FALSE(IsStream("object FPadrao: TFPadrao\nend\n"));
  // Cut anywhere, or with bytes after its end, it is refused, never read in part.
  for (std::size_t size = 0; size < stream.size(); ++size) {
    const std::string cut = Refusal(stream.substr(0, size));
    ASSERT_NE(cut, "accepted") << size;
    // Shorter cuts end within the signature or right around the version byte and may be refused in
    // other words. Beyond that the message must name the byte where reading broke off.
    if (size > kStreamSignature.size() + 1) {
      ASSERT_NE(cut.find("TFTudo is damaged at byte"), std::string::npos) << cut;
    }
  }
  // The table of positions closes the stream, so a single byte after it is already too many.
  EXPECT_NE(Refusal(stream + '\0').find("bytes follow the table of positions"), std::string::npos);
}

// Trees the reader of text never gives, written as they stand: the stream reader refuses each.
TEST(StreamTest, RefusesWhatTheTextReaderWouldNotGive) {
  // The lambdas capture nothing, so they convert to plain function pointers. refusal is a part of
  // the expected message, not the whole of it.
  struct Case {
    const char* what;
    void (*spoil)(Node&);
    const char* refusal;
  };
  const Case cases[] = {
      {"dotted component name", [](Node& n) { n.children[0].name = "pnl.x"; },
       "a dotted name stands where a plain one belongs"},
      {"name that is no identifier", [](Node& n) { n.className = "T Form"; },
       "a name is not an identifier"},
      {"empty name", [](Node& n) { n.name.clear(); }, "a name is not an identifier"},
      {"property set twice, case aside",
       [](Node& n) {
         // push_back may take an element of its own vector: the standard has it work even when the
         // storage is moved. The copy is then renamed, so that menor and MENOR clash.
         n.children[0].properties.push_back(n.children[0].properties[0]);
         n.children[0].properties.back().name = "MENOR";
       },
       "the property MENOR is set twice in one object"},
      {"property set twice in a large object",
       [](Node& n) {
         // Adds P0 to P39 to the 15 properties already there; p7 then repeats P7 in another case.
         // The duplicate must be found among many names as well as among two.
         for (int i = 0; i < 40; ++i)
           n.properties.push_back({"P" + std::to_string(i), {}, OfKind(Value::Kind::Integer)});
         n.properties.push_back({"p7", {}, OfKind(Value::Kind::Integer)});
       },
       "the property p7 is set twice in one object"},
      {"string not UTF-8", [](Node& n) { n.properties[6].value.text = "\xC3("; },
       "a string is not UTF-8"},
      {"string too long",
       [](Node& n) { n.properties[6].value.text.assign(kMaxStringBytes + 1, 'x'); },
       "a string is too long"},
      {"number out of range", [](Node& n) { n.properties[1].value.integer = 1ll << 31; },
       "a number out of range"},
      {"number not finite", [](Node& n) { n.properties[3].value.real = NAN; },
       "a number that is not finite"},
      {"set too large",
       [](Node& n) { n.properties[9].value.set.assign(kMaxSetElements + 1, "akTop"); },
       "a set too large"},
      {"objects too deep",
       [](Node& n) {
         Node* at = &n;
         // Adds kMaxNesting objects in a chain below the root, which makes kMaxNesting + 1 levels
         // with the root counted.
         for (int depth = 1; depth < kMaxNesting + 1; ++depth) {
           at->children.push_back(Object("N" + std::to_string(depth), "TPanel"));
           // The pointer stays valid because later additions go into the new child's own vector,
           // not into the one that holds it.
           at = &at->children.back();
         }
       },
       "objects nest too deep"},
      {"collections too deep",
       [](Node& n) {
         // Panels is the first collection and the loop adds the others, kMaxNesting in total. With
         // the root object around them that is kMaxNesting + 1 levels.
         Value* at = &n.properties[14].value;
         for (int depth = 2; depth < kMaxNesting + 1; ++depth) {
           // Cuts Panels down to its first item, whose properties the next line replaces, so one
           // straight chain of collections remains.
           at->items.resize(1);
           at->items[0].properties = {{"Sub", {}, OfKind(Value::Kind::Collection)}};
           at = &at->items[0].properties[0].value;
         }
       },
       "collections nest too deep"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new tree for each case, so that one spoiled part does not hide behind another.
    Node tree = EveryValue();
    c.spoil(tree);
    const std::string refusal = Refusal(WriteStream(tree));
    EXPECT_NE(refusal.find(c.refusal), std::string::npos) << refusal;
    EXPECT_TRUE(refusal.starts_with("FTudo.form: the compiled definition of TFTudo is damaged"))
        << refusal;
  }
  // At the limits themselves, accepted.
  Node deep = EveryValue();
  Node* at = &deep;
  // One object fewer than in the refused case: kMaxNesting levels with the root counted.
  for (int depth = 1; depth < kMaxNesting; ++depth) {
    at->children.push_back(Object("N" + std::to_string(depth), "TPanel"));
    at = &at->children.back();
  }
  // The set repeats one element up to the limit. It is accepted, so what is limited is the number
  // of elements, not repeats.
  deep.properties[9].value.set.assign(kMaxSetElements, "akTop");
  EXPECT_EQ(Refusal(WriteStream(deep)), "accepted");
}

// A chain merged once is read back from what was kept, and only for the very same streams: a
// class compiled anew under the same names (the preview's saves) is merged anew.
TEST(StreamTest, AKeptChainServesOnlyTheSameStreams) {
  const std::string base =
      "object FBase: TFBase\n  Caption = 'Base'\n  object pnl: TPanel\n"
      "    Width = 10\n  end\nend\n";
  // Just the number changes; the names and the shape of the tree stay the same. Anything kept by
  // class or file name would then answer with an old width.
  const auto derived = [](const std::string& width) {
    return "inherited FDer: TFDer\n  inherited pnl: TPanel\n    Width = " + width +
           "\n  end\n  object lbl: TLabel\n  end\nend\n";
  };
  // Builds the expected tree from the texts with MergeChain, without streams, so a mistake in
  // reading or keeping streams cannot slip into the expectation.
  const auto expected = [&](const std::string& width) {
    ReadResult a = ReadDefinition(base, "FBase.form");
    ReadResult b = ReadDefinition(derived(width), "FDer.form");
    std::vector<ChainLink> links;
    // The ancestor goes first and the class derived from it second, the same order as in the
    // stream chain below.
    links.push_back({std::move(a.root), "FBase", "TFBase"});
    links.push_back({std::move(b.root), "FDer", "TFDer"});
    return MergeChain(std::move(links));
  };
  const std::string baseStream = CompileDefinition(base, "FBase.form").stream;
  // The second 20 repeats a chain just merged, 30 must not be answered with the 20 before it, and
  // the last 20 must not come back as 30.
  for (const std::string width : {"20", "20", "30", "20"}) {
    SCOPED_TRACE(width);
    const std::string stream = CompileDefinition(derived(width), "FDer.form").stream;
    const ChainResult merged = ReadAndMergeStreams(
        {{baseStream, "FBase.form", "FBase", "TFBase"}, {stream, "FDer.form", "FDer", "TFDer"}});
    ASSERT_TRUE(merged.ok()) << test::ErrorText(merged.errors);
    const MergeResult text = expected(width);
    EXPECT_TRUE(SameContent(merged.tree, text.tree));
    EXPECT_TRUE(SamePositions(merged.tree, text.tree));
    // One header for each link, in chain order, so index 1 is the derived form, whose header is on
    // its first line.
    ASSERT_EQ(merged.headers.size(), 2u);
    EXPECT_EQ(merged.headers[1].file.str(), "FDer.form");
    EXPECT_EQ(merged.headers[1].line, 1);
  }
  // A chain that fails is never kept: it fails every time, with the merge's errors.
  const std::string wrong = CompileDefinition(
                                "inherited FDer: TFDer\n  inherited nada: TPanel\n"
                                "  end\nend\n",
                                "FDer.form")
                                .stream;
  // Run twice so that a failure remembered as a success, or as an empty error list, would show on
  // the second pass. The definition is well formed by itself; the missing ancestor comes to light
  // when the chain is merged.
  for (int time = 0; time < 2; ++time) {
    const ChainResult merged = ReadAndMergeStreams(
        {{baseStream, "FBase.form", "FBase", "TFBase"}, {wrong, "FDer.form", "FDer", "TFDer"}});
    // The error is placed at the name nada, column 13, after two spaces, the word inherited and
    // one more space.
    EXPECT_EQ(test::ErrorText(merged.errors),
              "FDer.form:2:13: inherited nada: no ancestor of TFDer created a component named "
              "nada\n");
  }
}

}  // namespace
}  // namespace def
