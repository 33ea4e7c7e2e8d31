/*
 * Holds a tree of named text values, addressed by paths whose names are separated by slashes. Each
 * node owns its children and points back to its parent. The path searches walk down from any node
 * with the help of forEachName, while setValueAt, clearAt and clearAll work on the single root
 * that getRoot keeps for the whole process.
 */
#include "KxConfig.h"

#include <string>

namespace {

// Calls visit with each non-empty name of path, in order; stops when visit returns false.
template <typename Visit>
bool forEachName(const char *path, Visit visit) {
  // A null path acts like an empty one: no name is visited, so a search ends at its starting node.
  std::string text(path != nullptr ? path : "");
  size_t pos = 0;
  // For "a/b", of size 3, pos goes 0, 2, 4: "a" is visited, then "b", then the loop ends.
  while (pos <= text.size()) {
    size_t end = text.find('/', pos);
    if (end == std::string::npos) end = text.size();
    // An empty stretch has end equal to pos, which makes "/a//b" the same path as "a/b".
    if (end > pos && !visit(text.substr(pos, end - pos))) return false;
    pos = end + 1;
  }
  return true;
}

}  // namespace

KxConfig::KxConfig(const char *nodeName, const char *nodeValue)
    : name(nodeName), value(nodeValue), parent(nullptr) {}

KxConfig::~KxConfig() {
  // Deleting a child runs this destructor again, so the whole subtree goes with its top node.
  for (KxConfig *child : children) delete child;
}

KxConfig *KxConfig::getRoot() {
  static KxConfig root("");
  return &root;
}

KxConfig *KxConfig::getChildAt(int index) const {
  if (index < 0 || index >= getChildCount()) return nullptr;
  return children[static_cast<size_t>(index)];
}

KxConfig *KxConfig::getChild(const char *childName) const {
  if (childName == nullptr) return nullptr;
  for (KxConfig *child : children)
    if (child->name.equals(childName)) return child;
  return nullptr;
}

KxConfig *KxConfig::addChild(const char *childName) {
  // An existing child is reused, which keeps names unique among the children added here.
  KxConfig *child = getChild(childName);
  if (child != nullptr) return child;
  child = new KxConfig(childName);
  child->parent = this;
  children.push_back(child);
  return child;
}

bool KxConfig::removeChild(const char *childName) {
  for (auto it = children.begin(); it != children.end(); ++it) {
    if ((*it)->name.equals(childName)) {
      // The pointer is saved first because erase makes the iterator invalid.
      KxConfig *child = *it;
      children.erase(it);
      delete child;
      return true;
    }
  }
  return false;
}

KxConfig *KxConfig::findPath(const char *path) const {
  const KxConfig *node = this;
  bool found = forEachName(path, [&node](const std::string &each) {
    node = node->getChild(each.c_str());
    return node != nullptr;
  });
  return found ? const_cast<KxConfig *>(node) : nullptr;
}

KxConfig *KxConfig::findPath(const char *path, bool create) {
  // The cast to const picks the one-argument overload, which adds no nodes.
  if (!create) return static_cast<const KxConfig *>(this)->findPath(path);
  KxConfig *node = this;
  forEachName(path, [&node](const std::string &each) {
    node = node->addChild(each.c_str());
    return true;
  });
  return node;
}

KxConfig *KxConfig::setValueAt(const char *path, const char *text) {
  KxConfig *node = getRoot()->findPath(path, true);
  node->setValue(text);
  return node;
}

bool KxConfig::clearAt(const char *path) {
  KxConfig *node = getRoot()->findPath(path, false);
  // The root has no parent, so an empty path, which leads to the root, is refused here; clearAll
  // is the way to empty the tree.
  if (node == nullptr || node->parent == nullptr) return false;
  // The name passed on lies inside the node about to be deleted, so removeChild must not read it
  // after the delete.
  return node->parent->removeChild(node->name.c_str());
}

void KxConfig::clearAll() {
  KxConfig *root = getRoot();
  for (KxConfig *child : root->children) delete child;
  // The root and its own value stay; only the now dangling child pointers are dropped.
  root->children.clear();
}

KxString *KxConfig::getClassName() const {
  static KxString className("KxConfig");
  return &className;
}

bool KxConfig::isKindOf(const char *className) const {
  return KxConfig::getClassName()->equals(className) || KxObject::isKindOf(className);
}

KxString *KxConfig::toString(KxString &out) const {
  out.format("%s=%s", name.c_str(), value.c_str());
  return &out;
}
