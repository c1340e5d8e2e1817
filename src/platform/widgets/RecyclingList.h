// A list of n rows on a scroll view that makes only as many row objects as are visible and binds
// them to indexes as the list scrolls. Every bind runs the item operation for the row and index.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/scene/Component.h"

namespace lockstep {

class Node;
class ScrollView;

class RecyclingList : public Component {
  public:
    using ItemOperation = std::function<void(Node& row, int index)>;
    using RowFactory = std::function<std::unique_ptr<Node>()>;

    // Makes a new row object (the layout wires it to the row template).
    RowFactory MakeRow;
    float RowHeight = 100;
    float Spacing = 0;

    void Init(ItemOperation operation) { _operation = std::move(operation); }
    // Shows `count` rows from the top, binding every visible row again.
    void Show(int count);
    // The same with row `index` in the middle of the view, as far as the ends allow; only the
    // rows visible there are bound.
    void Show(int count, int index);
    int Count() const { return _count; }

    // The row object bound to `index`, or none when that row is not visible.
    Node* RowAt(int index) const;
    // Scrolls just enough for the row to be wholly visible, then binds what became visible.
    void ScrollTo(int index);

    void OnLayout() override { Bind(false); }

  private:
    ScrollView* View() const;
    // Sizes the content for `count` rows; false without a scroll view and its content.
    bool Resize(int count);
    void Bind(bool all);
    struct Row {
        Node* node;
        int index;  // -1 while unused
    };
    ItemOperation _operation;
    int _count = 0;
    std::vector<Row> _rows;
};

}  // namespace lockstep
