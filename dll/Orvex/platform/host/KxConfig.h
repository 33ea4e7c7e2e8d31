// A node of the host's configuration tree: a name, a value text and child nodes. Paths name nodes
// from the root with "/" between names ("KOBA_CONFIG/MENTOR/VERSION"); names are case-sensitive.
#pragma once

#include <vector>

#include "KxString.h"

class HOST_API KxConfig : public KxObject {
 public:
  explicit KxConfig(const char *name, const char *value = nullptr);
  ~KxConfig() override;  // deletes the children
  KxConfig(const KxConfig &) = delete;
  KxConfig &operator=(const KxConfig &) = delete;

  // The process-wide root (nameless), made on first use.
  static KxConfig *getRoot();

  const KxString &getName() const { return name; }
  const KxString &getValue() const { return value; }
  void setValue(const char *text) { value = text; }
  KxConfig *getParent() const { return parent; }

  int getChildCount() const { return static_cast<int>(children.size()); }
  KxConfig *getChildAt(int index) const;
  KxConfig *getChild(const char *childName) const;
  // The child of that name, made (with an empty value) when missing.
  KxConfig *addChild(const char *childName);
  // Deletes the child of that name and its subtree; false when there is none.
  bool removeChild(const char *childName);

  // The node at path below this one, or null. Empty names (leading, trailing or doubled "/") are
  // skipped; an empty path names this node.
  KxConfig *findPath(const char *path) const;
  // The node at path below this one, made with its missing parents when create is true.
  KxConfig *findPath(const char *path, bool create);

  // Below the root: sets the value of the node at path, making it as needed.
  static KxConfig *setValueAt(const char *path, const char *text);
  // Below the root: deletes the node at path with its subtree; false when there was none.
  static bool clearAt(const char *path);
  // Deletes every node below the root.
  static void clearAll();

  KxString *getClassName() const override;
  const KxString *getObjectKey() const override { return &name; }
  bool isKindOf(const char *className) const override;
  // "name=value"
  KxString *toString(KxString &out) const override;

 private:
  KxString name;
  KxString value;
  KxConfig *parent;
  std::vector<KxConfig *> children;
};
