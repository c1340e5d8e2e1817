/*
 * Shows a long list through a small pool of row nodes. Show sizes the scroll content, and Bind
 * turns the scroll offset into a range of visible indexes, frees the rows outside it and reuses or
 * makes rows for the rest. Layout calls Bind(false), which runs the item operation only for newly
 * bound rows. MakeRow and Init therefore need to come before the first Show.
 */
#include "platform/widgets/RecyclingList.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/Node.h"
#include "platform/widgets/ScrollView.h"

namespace lockstep {

ScrollView* RecyclingList::View() const {
    return Owner().Get<ScrollView>();
}

bool RecyclingList::Resize(int count) {
    _count = std::max(0, count);
    ScrollView* view = View();
    if (!view || !view->Content) return false;
    // The offset is measured from the content's top, which resizing moves; keep it.
    const float offset = view->ScrollOffset();
    const float rows = static_cast<float>(_count);
    // Gaps lie only between rows: 3 rows of 100 spaced by 10 need 320. The max keeps an empty list
    // at 0 instead of minus one gap.
    view->Content->Size.y = rows * RowHeight + std::max(0.0f, rows - 1) * Spacing;
    view->SetScrollOffset(offset);
    // A notch moves the list by one row, whatever its rows measure.
    view->WheelStep = RowHeight + Spacing;
    return true;
}

void RecyclingList::Show(int count) {
    Resize(count);
    Bind(true);
}

void RecyclingList::Show(int count, int index) {
    if (Resize(count)) {
        ScrollView& view = *View();
        const float top = static_cast<float>(index) * (RowHeight + Spacing);
        view.Velocity = {};
        // Puts the row's middle on the view's middle: row 10 of height 100, unspaced, in a view of
        // 400 gives 1000 + 50 - 200 = 850. SetScrollOffset clamps this near the ends.
        view.SetScrollOffset(top + RowHeight / 2 - view.Owner().RectSize().y / 2);
    }
    Bind(true);
}

Node* RecyclingList::RowAt(int index) const {
    if (index < 0) return nullptr;
    for (const Row& row : _rows)
        if (row.index == index) return row.node;
    return nullptr;
}

void RecyclingList::ScrollTo(int index) {
    ScrollView* view = View();
    if (!view || index < 0 || index >= _count) return;
    const float top = static_cast<float>(index) * (RowHeight + Spacing);
    const float viewHeight = view->Owner().RectSize().y;
    float offset = view->ScrollOffset();
    // A row below the view is brought up until its bottom edge meets the view's bottom.
    if (top + RowHeight > offset + viewHeight) offset = top + RowHeight - viewHeight;
    // A row taller than the viewport shows its top.
    if (top < offset) offset = top;
    // A glide still running would carry the row away again.
    view->Velocity = {};
    view->SetScrollOffset(offset);
    Bind(false);
}

void RecyclingList::Bind(bool all) {
    ScrollView* view = View();
    if (!view || !view->Content) return;
    Node& content = *view->Content;
    const float pitch = RowHeight + Spacing;
    const float viewTop = view->ScrollOffset();
    const float viewBottom = viewTop + view->Owner().RectSize().y;

    // The visible rows are [first, end), measured down from the content's top.
    int first = 0;
    // A zero pitch would divide by zero, and clamping before the cast keeps the index within 0 to
    // _count.
    if (pitch > 0)
        first = static_cast<int>(
            std::clamp(std::floor(viewTop / pitch), 0.0f, static_cast<float>(_count)));
    // Skips a row of which only the gap below is in view: with height 100, spacing 20 and viewTop
    // 110, floor gives row 0, but it ends at 100, so first becomes 1.
    if (first < _count && static_cast<float>(first) * pitch + RowHeight <= viewTop) ++first;
    int end = first;
    while (end < _count && static_cast<float>(end) * pitch < viewBottom) ++end;

    // Rows are freed before any are bound, so the loop below can reuse them.
    for (Row& row : _rows)
        if (row.index < first || row.index >= end) row.index = -1;

    for (int i = first; i < end; ++i) {
        auto slot =
            std::find_if(_rows.begin(), _rows.end(), [i](const Row& r) { return r.index == i; });
        const bool fresh = slot == _rows.end();
        if (fresh)
            slot =
                std::find_if(_rows.begin(), _rows.end(), [](const Row& r) { return r.index < 0; });
        if (slot == _rows.end()) {
            std::unique_ptr<Node> made = MakeRow ? MakeRow() : nullptr;
            if (!made) break;
            _rows.push_back({&content.AddChild(std::move(made)), -1});
            // push_back may move the vector's storage, so the iterator is taken anew.
            slot = _rows.end() - 1;
        }
        slot->index = i;
        Node& node = *slot->node;
        // Children are placed from the content's centre with y upwards: in a content 320 high, row
        // 0 of height 100 sits at 160 - 50 = 110.
        const float y = content.Size.y / 2 - RowHeight / 2 - static_cast<float>(i) * pitch;
        node.LocalPosition = {0, y, node.LocalPosition.z};
        node.SetActive(true);
        if ((fresh || all) && _operation) _operation(node, i);
    }

    // Hiding waits until the end, so a row that was reused is not switched off and on again.
    for (const Row& row : _rows)
        if (row.index < 0) row.node->SetActive(false);
}

}  // namespace lockstep
