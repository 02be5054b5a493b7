#include "platform/definitions/Merge.h"

#include <cstddef>
#include <optional>
#include <unordered_map>
#include <utility>

#include "platform/definitions/Diagnostics.h"
#include "platform/definitions/Names.h"

namespace def {

namespace {

// Trees made by hand may lack the name and class positions; the header's position stands in.
const SourcePos& Prefer(const SourcePos& pos, const SourcePos& fallback) {
  return pos.line > 0 ? pos : fallback;
}

class Merger {
 public:
  explicit Merger(std::vector<ChainLink> chain) : chain_(std::move(chain)) {}

  MergeResult Run() {
    MergeResult result;
    if (chain_.empty()) {
      Error({}, "the chain of definitions is empty: there is nothing to merge");
      result.errors = errors_.Take();
      return result;
    }
    if (chain_.size() > kMaxChainLength) {
      const std::optional<Node>& beyond = chain_[kMaxChainLength].tree;
      Error(beyond ? beyond->pos : SourcePos{},
            "the chain of form classes is " + std::to_string(chain_.size()) +
                " long; a form class may have at most " + std::to_string(kMaxChainLength - 1) +
                " ancestors");
      result.errors = errors_.Take();
      return result;
    }
    for (link_ = 0; link_ < chain_.size(); ++link_) {
      ChainLink& link = chain_[link_];
      listed_.clear();
      if (!link.tree) {
        Error({}, "no definition was given for the form class " + link.className);
        continue;
      }
      Node& root = *link.tree;
      CheckRoot(root);
      // The root is named as the form whose definition is being applied, for messages.
      result.tree.name = link.formName;
      result.tree.className = link.className;
      result.tree.pos = root.pos;
      result.tree.namePos = root.namePos;
      result.tree.classPos = root.classPos;
      ApplyProperties(result.tree, root);
      ApplyChildren(result.tree, root);
    }
    result.tree.inherited = false;
    result.tree.name = chain_.back().formName;
    result.tree.className = chain_.back().className;
    result.errors = errors_.Take();
    return result;
  }

 private:
  // The first component of a name, case ignored, and where it stands.
  struct Component {
    std::string name;  // first spelling
    std::string className;
    std::string parent;
    SourcePos pos;  // its `object` header
    std::size_t link;
  };

  // False once the errors are at their limit: callers then skip composing a message, whose
  // suggestion weighs every component of the chain.
  bool Reporting() const { return !errors_.Full(); }

  void Error(SourcePos pos, std::string message) {
    errors_.Add(std::move(pos), std::move(message));
  }

  const ChainLink& Link() const { return chain_[link_]; }

  void CheckRoot(const Node& root) {
    const ChainLink& link = Link();
    if (link_ == 0 && root.inherited) {
      Error(root.pos, link.className +
                          " is the first form class of its chain, so its definition "
                          "must begin with object, not inherited");
    } else if (link_ > 0 && !root.inherited) {
      Error(root.pos, link.className + " derives from " + chain_[link_ - 1].className +
                          ", so its definition must begin with inherited, not object");
    }
    const bool nameMatches = EqualsIgnoreCase(root.name, link.formName);
    const bool classMatches = EqualsIgnoreCase(root.className, link.className);
    const SourcePos& at = Prefer(root.namePos, root.pos);
    if (!classMatches && !nameMatches) {
      Error(at, "the definition is for " + root.name + ": " + root.className +
                    ", but the form class is " + link.className + ", whose form is " +
                    link.formName);
    } else if (!classMatches) {
      Error(at, "the definition is for " + root.className + ", but the form class is " +
                    link.className);
    } else if (!nameMatches) {
      Error(at, "the definition names the form " + root.name + ", but the form class " +
                    link.className + " expects " + link.formName);
    }
  }

  // Later values replace earlier ones in place; a collection is replaced whole. The name keeps
  // its first spelling, the value and position are the later definition's.
  void ApplyProperties(Node& target, Node& source) {
    if (source.properties.empty()) return;
    std::vector<Property>& properties = target.properties;
    // Objects set a handful of properties: a scan finds them fastest. Past that, a map of
    // lowered names keeps the merge linear.
    constexpr std::size_t kScanned = 32;
    const bool scan = properties.size() + source.properties.size() <= kScanned;
    std::unordered_map<std::string, std::size_t> index;
    if (!scan) {
      for (std::size_t i = 0; i < properties.size(); ++i) {
        index.emplace(LowerAscii(properties[i].name), i);
      }
    }
    properties.reserve(properties.size() + source.properties.size());
    for (Property& property : source.properties) {
      std::size_t at = properties.size();
      if (scan) {
        for (std::size_t i = 0; i < properties.size(); ++i) {
          if (EqualsIgnoreCase(properties[i].name, property.name)) {
            at = i;
            break;
          }
        }
      } else {
        at = index.emplace(LowerAscii(property.name), at).first->second;
      }
      if (at == properties.size()) {
        properties.push_back(std::move(property));
      } else {
        Property& old = properties[at];
        old.pos = property.pos;
        old.value = std::move(property.value);
      }
    }
    std::vector<Property>().swap(source.properties);
  }

  // Children in the order the later definition lists them (docs/definitions-syntax.md, "Child
  // order"): walking the listing, a new child goes right after the sibling listed before it, or
  // first; an inherited child that stands before that sibling moves to right after it; the
  // children it does not list keep their places.
  //
  // Done step by step on a vector, that walk is quadratic. It is done in one pass instead, from
  // what the walk leaves: the children listed so far always stand in listing order, and those
  // the walk did not move (the anchors) keep their original places. So an inherited child
  // stays when it stands after the last anchor, and becomes the next anchor; any other listed
  // child joins the run of children that follows the last anchor (or opens the list).
  void ApplyChildren(Node& target, Node& source) {
    if (source.children.empty()) return;
    const std::size_t count = target.children.size();
    std::unordered_map<std::string, std::size_t> index;
    for (std::size_t i = 0; i < count; ++i) index.emplace(LowerAscii(target.children[i].name), i);
    // runs[0] opens the list; runs[i + 1] follows the original child i, when it is an anchor.
    std::vector<std::vector<Node>> runs(count + 1);
    std::vector<bool> moved(count, false);
    if (count == 0) runs[0].reserve(source.children.size());
    std::size_t anchor = 0;
    for (Node& child : source.children) {
      if (child.inherited) {
        const std::optional<std::size_t> found = CheckInherited(target, index, child);
        if (!found) continue;
        const std::size_t i = *found;
        ApplyProperties(target.children[i], child);
        ApplyChildren(target.children[i], child);
        if (i + 1 > anchor) {
          anchor = i + 1;
        } else {
          moved[i] = true;
          runs[anchor].push_back(std::move(target.children[i]));
        }
      } else {
        if (!Register(child, target.name)) continue;
        Node created;
        created.name = child.name;
        created.className = child.className;
        created.pos = child.pos;
        created.namePos = child.namePos;
        created.classPos = child.classPos;
        created.properties = std::move(child.properties);
        ApplyChildren(created, child);
        runs[anchor].push_back(std::move(created));
      }
    }
    if (count == 0) {
      // Nothing inherited to order against: the new children stand as listed.
      target.children = std::move(runs[0]);
    } else {
      target.children = Ordered(target.children, runs, moved);
    }
    // What was moved out leaves shells behind: freed now rather than with the whole tree.
    std::vector<Node>().swap(source.children);
  }

  // The children once a definition is applied: runs[0], then each original child that was not
  // moved followed by the run after it.
  static std::vector<Node> Ordered(std::vector<Node>& original,
                                   std::vector<std::vector<Node>>& runs,
                                   const std::vector<bool>& moved) {
    const std::size_t count = original.size();
    std::size_t total = count;
    for (const std::vector<Node>& run : runs) total += run.size();
    std::vector<Node> ordered;
    ordered.reserve(total);
    for (Node& node : runs[0]) ordered.push_back(std::move(node));
    for (std::size_t i = 0; i < count; ++i) {
      if (moved[i]) continue;
      ordered.push_back(std::move(original[i]));
      for (Node& node : runs[i + 1]) ordered.push_back(std::move(node));
    }
    return ordered;
  }

  // A new `object`: its name must be new to the whole chain, case ignored, and the form must
  // have room for it.
  bool Register(const Node& child, const std::string& parent) {
    if (components_.size() == kMaxComponents) {
      if (!full_) {
        full_ = true;
        Error(child.pos, "too many components: a form may hold at most " +
                             std::to_string(kMaxComponents) + ", its ancestors' included");
      }
      return false;
    }
    const std::string key = LowerAscii(child.name);
    const auto it = components_.find(key);
    if (it != components_.end()) {
      Error(Prefer(child.namePos, child.pos), "component name " + child.name +
                                                  " is already used (first at " +
                                                  Where(it->second.pos) + ")");
      return false;
    }
    components_.emplace(key, Component{child.name, child.className, parent, child.pos, link_});
    names_.push_back(child.name);
    return true;
  }

  // An `inherited` child: an ancestor's component of the same class, under the same parent,
  // listed once. Returns its index in `target.children`, or nothing after reporting why not.
  // `index` maps the lowered names of target's children, as they were before this definition,
  // to their places in `target.children`.
  std::optional<std::size_t> CheckInherited(
      const Node& target, const std::unordered_map<std::string, std::size_t>& index,
      const Node& child) {
    const SourcePos& at = Prefer(child.namePos, child.pos);
    const std::string key = LowerAscii(child.name);
    const auto known = components_.find(key);
    const auto found = index.find(key);
    if (known == components_.end()) {
      if (!Reporting()) return std::nullopt;
      Error(at, "inherited " + child.name + ": no ancestor of " + Link().className +
                    " created a component named " + child.name + DidYouMean(child.name, names_));
      return std::nullopt;
    }
    const Component& component = known->second;
    if (component.link == link_) {
      Error(at, "inherited " + child.name + ": " + component.name +
                    " is created by this same definition (at " + Where(component.pos) +
                    "), not by an ancestor");
      return std::nullopt;
    }
    if (found == index.end()) {
      Error(at, "inherited " + child.name + ": " + component.name + " stands inside " +
                    component.parent + " (" + Where(component.pos) + "), not inside " +
                    target.name + "; an inherited component cannot move to another parent");
      return std::nullopt;
    }
    const auto [first, added] = listed_.emplace(key, child.pos);
    if (!added) {
      Error(at, "inherited " + child.name + " is listed twice in this definition (first at " +
                    Where(first->second) + ")");
      return std::nullopt;
    }
    if (!EqualsIgnoreCase(child.className, component.className)) {
      Error(Prefer(child.classPos, child.pos), "inherited " + child.name + ": " + child.className +
                                                   ": the ancestor created " + component.name +
                                                   " as a " + component.className + " (" +
                                                   Where(component.pos) + ")");
      return std::nullopt;
    }
    return found->second;
  }

  std::vector<ChainLink> chain_;  // taken apart as it is merged
  std::size_t link_ = 0;
  std::unordered_map<std::string, Component> components_;  // by lowered name
  std::vector<std::string> names_;                         // first spellings, in order, for hints
  std::unordered_map<std::string, SourcePos> listed_;      // `inherited` names in this link
  DiagnosticList errors_;
  bool full_ = false;  // kMaxComponents reached and reported
};

}  // namespace

MergeResult MergeChain(std::vector<ChainLink> chain) { return Merger(std::move(chain)).Run(); }

}  // namespace def
