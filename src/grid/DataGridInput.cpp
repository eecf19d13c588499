// The grid's answers to the user: keys, mouse presses and drags, the wheel,
// the vertical scroll bar, title-click sorting, column sizing and moving, and
// the read-only editor over the current cell.
#include "grid/DataGrid.h"
#include "grid/GridFindDialog.h"

#include "grid/DragScroll.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>

namespace grid {

namespace {

bool KeyHeld(int vk) {
    return (GetKeyState(vk) & 0x8000) != 0;
}

// Passed as the subclass ID both when the editor is subclassed and when the subclass is removed;
// the two must match.
constexpr UINT_PTR kEditorSubclassId = 1;

// The editor keeps its own selection and copy keys; Enter and Esc close it.
// Its focus is the grid's: the grid hears when it comes and goes, and the
// Ctrl release that a pending sort waits for.
LRESULT CALLBACK EditorProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR ref) {
    // `ref` is the grid pointer handed to SetWindowSubclass in ShowEditor. It is valid for as long
    // as the editor window exists.
    auto* grid = reinterpret_cast<TCustomDataGrid*>(ref);
    switch (msg) {
    case WM_GETDLGCODE:
        // DLGC_WANTALLKEYS makes Enter and Esc arrive as WM_KEYDOWN here, so the cases below can
        // close the editor with them.
        return DLGC_WANTALLKEYS | DefSubclassProc(hwnd, msg, wp, lp);
    case WM_KEYDOWN:
        if (wp != VK_RETURN && wp != VK_ESCAPE) break;
        grid->HideEditor();
        return 0;
    case WM_CHAR:
        // The character messages of Enter and Esc are swallowed, so the edit control never gets
        // them after the key-down has already closed the editor.
        if (wp == VK_RETURN || wp == VK_ESCAPE) return 0;
        break;
    case WM_KEYUP:
        // A Ctrl+title click leaves the sort pending until Ctrl is released. When the editor holds
        // the focus, that release is forwarded to the grid's window so the pending sort still
        // runs.
        if (wp == VK_CONTROL && grid->SortPending())
            SendMessageW(GetParent(hwnd), WM_KEYUP, wp, lp);
        break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS: {
        // Default processing runs first; only then is the grid told, so it repaints with the
        // editor's new focus state in place.
        const LRESULT result = DefSubclassProc(hwnd, msg, wp, lp);
        grid->EditorFocusChanged(msg == WM_SETFOCUS, reinterpret_cast<HWND>(wp));
        return result;
    }
    case WM_NCDESTROY:
        // The subclass is removed on the window's last message, which ends the use of the grid
        // pointer.
        RemoveWindowSubclass(hwnd, EditorProc, kEditorSubclassId);
        break;
    default:
        break;
    }
    return DefSubclassProc(hwnd, msg, wp, lp);
}

} // namespace

// --- Sorting ---

std::vector<TSortKey> TCustomDataGrid::SortKeys() const {
    // One key per column in the column list's sort order. A column sorts ascending exactly when
    // its title marker is smUp.
    std::vector<TSortKey> keys;
    for (const TDataGridColumn* c : columns_.SortList())
        keys.push_back({c->FieldName(), c->Title().SortMarker() == TSortMarker::smUp});
    return keys;
}

void TCustomDataGrid::SortMarkingChanged() {
    // Without dgxAutoSortMarking the markers are never applied. An assigned OnSortMarkingChanged
    // replaces the service's default sorting entirely.
    if (!optionsExt_.Has(TGridOptionExt::dgxAutoSortMarking)) return;
    if (OnSortMarkingChanged) {
        OnSortMarkingChanged(*this);
        return;
    }
    DataGridService().ApplySorting(*this, DataSet());
}

void TCustomDataGrid::ApplyDeferredSort() {
    // The flag is cleared before sorting, so a second Ctrl release or focus loss cannot apply the
    // same sort again.
    deferredSort_ = false;
    SortMarkingChanged();
}

// --- Hit testing ---

POINT TCustomDataGrid::MouseCoord(int x, int y) const {
    POINT cell{-1, -1};
    if (x < 0 || y < 0) return cell;
    // Each cell owns the grid line after it. With widths 11 and 64, x = 11 is still column 0 (11 <
    // 0 + 11 + 1), and x = 12 is column 1. Columns with a negative shown width, meaning scrolled
    // off to the left, take no room.
    for (int c = 0, left = 0; c < ColCount(); ++c) {
        const int w = ShownWidth(c);
        if (w < 0) continue;
        if (x < left + w + GridLineWidth()) {
            cell.x = c;
            break;
        }
        left += w + GridLineWidth();
    }
    for (int r = 0, top = 0; r < RowCount(); ++r) {
        const int h = RowHeights(r);
        if (y < top + h + GridLineWidth()) {
            cell.y = r;
            break;
        }
        top += h + GridLineWidth();
    }
    // A point right of the last column or below the last row misses both axes. {-1, -1} is
    // returned even if one axis matched.
    if (cell.x < 0 || cell.y < 0) return {-1, -1};
    return cell;
}

int TCustomDataGrid::SizingColumnAt(int x, int y) const {
    if (!options_.Has(TGridOption::dgColumnResize) || TitleOffset() == 0 || RowCount() == 0)
        return -1;
    // Only the title row, including the line under it, offers sizing handles.
    if (y < 0 || y >= RowHeights(0) + GridLineWidth()) return -1;
    for (int c = IndicatorOffset(); c < ColCount(); ++c) {
        if (ShownWidth(c) < 0) continue;
        const int edge = ColumnLeft(c) + ColWidths(c);
        // Each column's right edge, where its line starts, is tested. The indicator column is
        // skipped when it is shown.
        if (InSizingZone(x, edge, GridLineWidth())) return c;
    }
    return -1;
}

RECT TCustomDataGrid::DataCellsRect() const {
    RECT r{};
    // Empty when no layout has run or the window holds no records, so TrackData stops
    // auto-scrolling.
    if (!layoutDone_ || link_.RecordCount() == 0) return r;
    r.left = ColumnLeft(IndicatorOffset());
    r.right = GridWidth();
    r.top = RowTop(FirstDataRow());
    // The bottom is the top of the first row after the records, so the rectangle includes the last
    // record row's line.
    r.bottom = RowTop(FirstDataRow() + link_.RecordCount());
    return r;
}

// --- Moving the current record and column ---

void TCustomDataGrid::MoveRecords(int distance) {
    data::TDataSet* ds = DataSet();
    if (!ds || !link_.Active() || distance == 0) return;
    // The editor is hidden before the move, because its text belongs to the record being left.
    HideEditor();
    ds->MoveBy(distance);
}

void TCustomDataGrid::SelectColumn(int target, int direction) {
    const int first = IndicatorOffset(), last = ColCount() - 1;
    if (last < first) return;
    target = std::clamp(target, first, last);
    if (direction == 1 || direction == -1) {
        // Zero-width columns are walked past in `direction`. With data columns 1..5, target 3 of
        // width 0 and direction +1, column 4 is selected. If every column that way is zero-width,
        // the current column stays.
        while (target >= first && target <= last && ColWidths(target) <= 0)
            target += direction;
        if (target < first || target > last) return;
    }
    SetCol(target);
}

void TCustomDataGrid::KeyDown(ui::TMessage& msg) {
    const bool ctrl = KeyHeld(VK_CONTROL), shift = KeyHeld(VK_SHIFT);
    const int first = IndicatorOffset(), last = ColCount() - 1;
    data::TDataSet* ds = DataSet();
    const bool active = ds && link_.Active();
    // The copy and select-all keys go first. The same call ends the select-all state on any other
    // key.
    if (EditActionKey(msg.WParam, false)) return;
    switch (msg.WParam) {
    // Esc and Ctrl+F are handled before the check for an open dataset. Every key below needs one.
    case VK_ESCAPE:
        HideEditor();
        if (tracking_ == TGridTracking::gtSizing || tracking_ == TGridTracking::gtMoving)
            CancelTracking();
        return;
    case 'F':
        // Ctrl+F alone; with other modifiers F means nothing to the grid.
        if (ctrl && !shift && !KeyHeld(VK_MENU) && active &&
            optionsExt_.Has(TGridOptionExt::dgxDialogFind)) {
            if (OnFindDialogRequest)
                OnFindDialogRequest(*this);
            else
                ShowFindDialog(*this);
        }
        return;
    default:
        break;
    }
    if (!active) return;
    switch (msg.WParam) {
    case VK_UP:
        // Ctrl+Up moves to the top row of the record window (distance -ActiveRecord). Ctrl+Down
        // moves to its last row. Neither moves past the window.
        MoveRecords(ctrl ? -link_.ActiveRecord() : -1);
        break;
    case VK_DOWN:
        MoveRecords(ctrl ? link_.RecordCount() - link_.ActiveRecord() - 1 : 1);
        break;
    case VK_PRIOR:
        // Plain PgUp and PgDn step PageRows records. With Ctrl they act like Ctrl+Up and
        // Ctrl+Down.
        MoveRecords(ctrl ? -link_.ActiveRecord() : -PageRows());
        break;
    case VK_NEXT:
        MoveRecords(ctrl ? link_.RecordCount() - link_.ActiveRecord() - 1 : PageRows());
        break;
    case VK_HOME:
        if (ctrl) {
            HideEditor();
            ds->First();
        } else {
            // Plain Home and End select the first or last column that has a width. With Ctrl they
            // move to the dataset's first or last record.
            SelectColumn(first, 1);
        }
        break;
    case VK_END:
        if (ctrl) {
            HideEditor();
            ds->Last();
        } else {
            SelectColumn(last, -1);
        }
        break;
    case VK_LEFT:
        // Left and Right step one column, skipping zero-width columns the way they go. With Ctrl
        // they jump to the outer columns.
        if (ctrl)
            SelectColumn(first, 1);
        else if (col_ > first)
            SelectColumn(col_ - 1, -1);
        break;
    case VK_RIGHT:
        if (ctrl)
            SelectColumn(last, -1);
        else if (col_ < last)
            SelectColumn(col_ + 1, 1);
        break;
    case VK_TAB:
        // No column is a tab stop (all are read-only), so Tab walks records.
        if (!KeyHeld(VK_MENU)) MoveRecords(shift ? -1 : 1);
        break;
    case VK_RETURN:
        // Enter toggles the read-only editor. F2 only opens it.
        if (EditorVisible())
            HideEditor();
        else
            ShowEditor();
        break;
    case VK_F2:
        ShowEditor();
        break;
    default:
        // Insert, Ctrl+Delete, cut, paste and Ctrl+' do nothing in a
        // read-only grid.
        break;
    }
}

// --- Vertical scroll bar ---

void TCustomDataGrid::HScroll(int code, int pos) {
    const int first = IndicatorOffset();
    // A page is the columns that show whole beside the left one, at least one.
    int page = 0;
    const int clientWidth = ClientRect().right;
    for (int c = leftCol_; c < ColCount() && ColumnLeft(c) + ColWidths(c) <= clientWidth; ++c)
        ++page;
    page = std::max(page - 1, 1);
    switch (code) {
    case SB_LINELEFT:
        SetLeftCol(leftCol_ - 1);
        break;
    case SB_LINERIGHT:
        SetLeftCol(leftCol_ + 1);
        break;
    case SB_PAGELEFT:
        SetLeftCol(leftCol_ - page);
        break;
    case SB_PAGERIGHT:
        SetLeftCol(leftCol_ + page);
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        // Thumb positions are passed as column indices. SetLeftCol receives any value the bar
        // reports.
        SetLeftCol(pos);
        break;
    case SB_LEFT:
        SetLeftCol(first);
        break;
    case SB_RIGHT:
        SetLeftCol(MaxLeftCol());
        break;
    default:
        break;
    }
}

void TCustomDataGrid::VScroll(int code, int pos) {
    // The grid takes the focus first. If it cannot get the focus, the scroll is ignored.
    if (CanFocus() && !HasFocus()) SetFocus();
    if (!HasFocus()) return;
    data::TDataSet* ds = DataSet();
    if (!ds || !link_.Active()) return;
    switch (code) {
    case SB_LINEUP:
        // Line up moves to the record just above the window's top row. With ActiveRecord 3 the
        // distance is -4, so the window itself shifts by one.
        MoveRecords(-(link_.ActiveRecord() + 1));
        break;
    case SB_LINEDOWN:
        // Line down moves just past the window's last row. With RecordCount 10 and ActiveRecord 3
        // the distance is 7.
        MoveRecords(link_.RecordCount() - link_.ActiveRecord());
        break;
    case SB_PAGEUP:
        MoveRecords(-PageRows());
        break;
    case SB_PAGEDOWN:
        MoveRecords(PageRows());
        break;
    case SB_THUMBPOSITION: {
        // A thumb position beyond 16 bits only comes with the tracking
        // position of a real drag.
        SCROLLINFO si{};
        si.cbSize = sizeof(si);
        si.fMask = SIF_TRACKPOS;
        if (GetScrollInfo(HandleIfAllocated(), SB_VERT, &si) && si.nTrackPos > 0xFFFF)
            pos = si.nTrackPos;
        HideEditor();
        // Positions of 1 or less go to the first record, and positions at or past RecordCount go
        // to the last. Anything between is used as the record number.
        if (pos <= 1)
            ds->First();
        else if (pos < ds->RecordCount())
            ds->SetRecNo(pos);
        else
            ds->Last();
        break;
    }
    case SB_TOP:
        HideEditor();
        ds->First();
        break;
    case SB_BOTTOM:
        HideEditor();
        ds->Last();
        break;
    default: // SB_THUMBTRACK: Tracking is off
        break;
    }
}

// --- Mouse ---

void TCustomDataGrid::MouseDown(ui::TMessage& msg, bool right) {
    // Any press ends the Ctrl+A whole-table selection.
    SetAllSelected(false);
    if (CanFocus() && !HasFocus()) SetFocus();
    if (!HasFocus()) return;
    // After focusing, a double click does nothing further.
    if (msg.Msg == WM_LBUTTONDBLCLK) return; // only the (unassigned) events
    const int x = GET_X_LPARAM(msg.LParam), y = GET_Y_LPARAM(msg.LParam);
    // The mouse is captured for every press that gets this far. Presses that track nothing leave
    // their capture to MouseUp's default case.
    if (tracking_ != TGridTracking::gtNone) CancelTracking();
    SetCapture(HandleIfAllocated());

    if (!right) {
        // The sizing test runs before the hit test, because the sizing zone around an edge
        // overlaps the next column's title.
        const int sizing = SizingColumnAt(x, y);
        if (sizing >= 0) {
            HideEditor();
            tracking_ = TGridTracking::gtSizing;
            sizingCol_ = sizing;
            // sizingOffset_ keeps how far from the edge the press landed, so the width on release
            // does not jump by that gap.
            sizingOffset_ = x - (ColumnLeft(sizing) + ColWidths(sizing));
            sizingLine_ = x;
            DrawSizingLine();
            return;
        }
    }
    const POINT cell = MouseCoord(x, y);
    if (cell.x < 0) return;
    if (cell.y < TitleOffset()) {
        if (cell.x < IndicatorOffset()) return;
        // A right press on a data column's title can only start a column move. It never presses
        // the title button.
        if (right) {
            if (options_.Has(TGridOption::dgColumnResize)) StartColumnMove(x, y);
            return;
        }
        TDataGridColumn& column = columns_[cell.x - IndicatorOffset()];
        if (!column.Title().TitleButton) return;
        if (OnCheckButton && !OnCheckButton(*this, column)) return;
        // If the handler took the capture away, for instance by opening a window, no press is
        // tracked.
        if (GetCapture() != HandleIfAllocated()) return;
        tracking_ = TGridTracking::gtTitlePress;
        pressedCol_ = cell.x;
        pressPoint_ = {x, y};
        UpdatePressed(x, y);
        return;
    }
    const int dataRows = link_.Active() ? link_.RecordCount() : 0;
    // Presses on the filler or footer rows, or on rows when no dataset is active, are ignored.
    if (cell.y >= FirstDataRow() + dataRows) return; // filler and footer rows
    // Recorded before moving: only a press on the cell that was already current opens the editor,
    // so a first click just selects.
    const bool wasCurrent = cell.x == col_ && cell.y == Row();
    HideEditor();
    // The distance is relative to the current row. A press two rows down moves the dataset by 2.
    MoveRecords(cell.y - Row());
    if (cell.x >= IndicatorOffset()) {
        SetCol(cell.x);
        tracking_ = TGridTracking::gtData;
        lastMouse_ = {x, y};
        if (!right && wasCurrent) ShowEditor();
    }
}

void TCustomDataGrid::StartColumnMove(int x, int y) {
    const POINT cell = MouseCoord(x, y);
    // Only a data column's title can be moved. Anything else cancels the tracking and drops the
    // capture.
    if (cell.x < IndicatorOffset() || cell.y != 0) {
        tracking_ = TGridTracking::gtNone;
        if (GetCapture() == HandleIfAllocated()) ReleaseCapture();
        return;
    }
    if (GetCapture() != HandleIfAllocated()) SetCapture(HandleIfAllocated());
    HideEditor();
    tracking_ = TGridTracking::gtMoving;
    moveFrom_ = cell.x;
    // Pending repaints first: the drop marker is drawn over what is on screen.
    Update();
}

int TCustomDataGrid::MoveTargetLine(int x) const {
    // Half the title height is used as y, so only x decides the target column.
    const POINT cell = MouseCoord(x, RowHeights(0) / 2);
    if (cell.x < IndicatorOffset() || cell.x == moveFrom_) return -1;
    // The column lands before the target when moving left, after it when moving right.
    return cell.x < moveFrom_ ? ColumnLeft(cell.x) - GridLineWidth()
                              : ColumnLeft(cell.x) + ColWidths(cell.x);
}

bool TCustomDataGrid::OverPressedTitle(int x, int y) const {
    const RECT client = ClientRect();
    // A point outside the client area never counts as over the title, even while the mouse is
    // captured.
    if (x < client.left || x >= client.right || y < client.top || y >= client.bottom) return false;
    const POINT cell = MouseCoord(x, y);
    return cell.y == 0 && cell.x == pressedCol_;
}

void TCustomDataGrid::UpdatePressed(int x, int y) {
    const bool now = OverPressedTitle(x, y);
    if (now == pressed_) return;
    pressed_ = now;
    // Only a change of the pressed state repaints the titles, so drags inside one cell do not
    // flicker.
    InvalidateTitles();
}

void TCustomDataGrid::DrawSizingLine() {
    // A target of -1 draws nothing and leaves sizingLineShown_ unchanged. The erase calls that
    // follow then stay balanced.
    if (!HandleAllocated() || sizingLine_ < 0) return;
    platform::WindowDC dc(HandleIfAllocated());
    const RECT client = ClientRect();
    // Exclusive-or: drawing the line twice removes it.
    PatBlt(dc.get(), sizingLine_, 0, 1, client.bottom, DSTINVERT);
    sizingLineShown_ = !sizingLineShown_;
}

void TCustomDataGrid::MouseMove(int x, int y) {
    switch (tracking_) {
    case TGridTracking::gtTitlePress:
        UpdatePressed(x, y);
        // Sideways travel of more than 3 pixels from the press turns the title press into a move.
        // Vertical travel only toggles the pressed look.
        if (std::abs(x - pressPoint_.x) > 3 && options_.Has(TGridOption::dgColumnResize)) {
            // A sideways drag of a title turns into a column move.
            pressed_ = false;
            pressedCol_ = -1;
            InvalidateTitles();
            StartColumnMove(pressPoint_.x, pressPoint_.y);
        }
        break;
    case TGridTracking::gtSizing:
        // The old line is inverted away before the line at the new x is drawn.
        if (sizingLineShown_) DrawSizingLine();
        sizingLine_ = x;
        DrawSizingLine();
        break;
    case TGridTracking::gtMoving:
        if (sizingLineShown_) DrawSizingLine();
        sizingLine_ = MoveTargetLine(x);
        DrawSizingLine();
        break;
    case TGridTracking::gtData:
        lastMouse_ = {x, y};
        TrackData(x, y, false);
        break;
    default:
        break;
    }
}

void TCustomDataGrid::TrackData(int x, int y, bool fromTimer) {
    const RECT cells = DataCellsRect();
    if (cells.bottom <= cells.top) {
        StopScrollTimer();
        return;
    }
    // inV and inH tell whether the pointer is within the data rows' band and within the data
    // columns' band.
    const bool inV = y >= cells.top && y < cells.bottom;
    const bool inH = x >= cells.left && x < cells.right;
    if (inV && inH) StopScrollTimer();
    if (inV && !fromTimer) {
        // x is clamped to the cells' left edge, so a pointer over the indicator column still picks
        // its row.
        const POINT cell = MouseCoord(std::max<int>(x, cells.left), y);
        // One record at a time, so every row on the way becomes current.
        while (cell.y >= FirstDataRow() && Row() != cell.y) {
            const int before = Row();
            MoveRecords(cell.y > Row() ? 1 : -1);
            // The loop stops when a move changes nothing, as happens at the dataset's first or
            // last record.
            if (Row() == before) break;
        }
    }
    if (inH && !fromTimer) {
        const POINT cell = MouseCoord(x, std::max<int>(y, cells.top));
        if (cell.x >= IndicatorOffset()) SetCol(cell.x);
    }
    // Inside the cells nothing scrolls. Outside them, the distance past the nearest edge drives
    // the auto-scroll.
    if (inV && inH) return;

    int dy = 0, dx = 0;
    // The first pixel row below the cells gives dy = 1, so distance is never 0 outside.
    if (y < cells.top)
        dy = cells.top - y;
    else if (y >= cells.bottom)
        dy = y - cells.bottom + 1;
    if (x < cells.left)
        dx = cells.left - x;
    else if (x >= cells.right)
        dx = x - cells.right + 1;
    // The larger of the two overshoots sets both the records per step and the timer interval.
    const int d = std::max(dx, dy);
    const int step = AutoScrollStep(d);
    if (dy > 0 && step > 0) MoveRecords(y < cells.top ? -step : step);
    // Each call, including each timer tick, moves one column toward the pointer, skipping
    // zero-width columns.
    if (dx > 0) SelectColumn(col_ + (x < cells.left ? -1 : 1), x < cells.left ? -1 : 1);
    const int interval = AutoScrollInterval(d);
    // The timer is restarted only when the interval changes or none is running. Setting it on
    // every mouse move would keep postponing the next tick.
    if (interval != scrollInterval_ || scrollTimer_ == 0) {
        scrollInterval_ = interval;
        scrollTimer_ =
            SetTimer(HandleIfAllocated(), kAutoScrollTimerId, static_cast<UINT>(interval), nullptr);
    }
}

void TCustomDataGrid::StopScrollTimer() {
    // The timer can only be killed while the window exists. The fields are reset either way.
    if (scrollTimer_ != 0 && HandleAllocated()) KillTimer(HandleIfAllocated(), kAutoScrollTimerId);
    scrollTimer_ = 0;
    scrollInterval_ = -1;
}

void TCustomDataGrid::MouseUp(ui::TMessage& msg, bool right) {
    const int x = GET_X_LPARAM(msg.LParam), y = GET_Y_LPARAM(msg.LParam);
    const TGridTracking was = tracking_;
    // A right press only tracks a column move (or data); its release ends that.
    if (right && was != TGridTracking::gtMoving && was != TGridTracking::gtData) {
        if (GetCapture() == HandleIfAllocated()) ReleaseCapture();
        return;
    }
    tracking_ = TGridTracking::gtNone; // before ReleaseCapture: no cancel
    StopScrollTimer();
    switch (was) {
    case TGridTracking::gtTitlePress: {
        // A title click needs the release over the same title that was pressed. Releasing
        // elsewhere cancels the click.
        const bool click = OverPressedTitle(x, y);
        const int col = pressedCol_;
        pressed_ = false;
        pressedCol_ = -1;
        InvalidateTitles();
        if (GetCapture() == HandleIfAllocated()) ReleaseCapture();
        if (click) {
            const int index = col - IndicatorOffset();
            const bool ctrl = KeyHeld(VK_CONTROL);
            if (index >= 0 && index < columns_.Count()) {
                if (OnTitleBtnClick) OnTitleBtnClick(*this, index, columns_[index]);
                // With Ctrl held, the marker toggles now but sorting waits for Ctrl's release or
                // for focus leaving, so several columns can be marked first.
                deferredSort_ = ctrl;
                if (optionsExt_.Has(TGridOptionExt::dgxAutoSortMarking)) {
                    columns_[index].Title().ToggleSortMarker(ctrl);
                    if (!ctrl) SortMarkingChanged();
                }
            }
        }
        break;
    }
    case TGridTracking::gtSizing: {
        if (sizingLineShown_) DrawSizingLine();
        const int col = sizingCol_;
        sizingCol_ = sizingLine_ = -1;
        if (GetCapture() == HandleIfAllocated()) ReleaseCapture();
        // Example: column left 100 and width 80, so the edge is at 180. A press at 182 gives
        // offset 2, and a release at 222 gives width 120.
        const int width = x - sizingOffset_ - ColumnLeft(col);
        // The updates are batched. Every column is then clamped to its MinWidth and MaxWidth when
        // those are positive, and a width of 1 or less is ignored.
        columns_.BeginUpdate();
        if (width > 1) columns_[col - IndicatorOffset()].SetWidth(width);
        for (int i = 0; i < columns_.Count(); ++i) {
            TDataGridColumn& c = columns_[i];
            int w = c.Width();
            if (c.MinWidth > 0) w = std::max(w, c.MinWidth);
            if (c.MaxWidth > 0) w = std::min(w, c.MaxWidth);
            if (c.WidthAssigned() || w != c.Width()) c.SetWidth(w);
        }
        columns_.EndUpdate();
        return; // a release that ends sizing is no click
    }
    case TGridTracking::gtMoving: {
        if (sizingLineShown_) DrawSizingLine();
        sizingLine_ = -1;
        const int from = moveFrom_ - IndicatorOffset();
        moveFrom_ = -1;
        if (GetCapture() == HandleIfAllocated()) ReleaseCapture();
        // y is clamped into the title row, so a release below the titles still hits the column
        // under the pointer.
        const POINT cell = MouseCoord(x, std::clamp<int>(y, 0, RowHeights(0)));
        if (cell.x >= IndicatorOffset()) {
            const int to = cell.x - IndicatorOffset();
            if (to != from) {
                columns_.Move(from, to);
                if (OnColumnMoved) OnColumnMoved(*this, from, to);
            }
        }
        break;
    }
    default:
        if (GetCapture() == HandleIfAllocated()) ReleaseCapture();
        break;
    }
    // Click events are raised only for the left button. They fire after any move, but not after
    // sizing, which returned above.
    if (right) return;
    const POINT cell = MouseCoord(x, y);
    if (cell.x < IndicatorOffset() || cell.x - IndicatorOffset() >= columns_.Count()) return;
    TDataGridColumn& column = columns_[cell.x - IndicatorOffset()];
    if (cell.y == 0 && TitleOffset() > 0) {
        if (OnTitleClick) OnTitleClick(*this, column);
    } else if (cell.y >= FirstDataRow() && cell.y < FirstDataRow() + link_.RecordCount()) {
        if (OnCellClick) OnCellClick(*this, column);
    }
}

void TCustomDataGrid::CancelTracking() {
    const TGridTracking was = tracking_;
    tracking_ = TGridTracking::gtNone;
    StopScrollTimer();
    // A shown line is inverted away before its position is reset. Otherwise it would stay on
    // screen.
    if (sizingLineShown_) DrawSizingLine();
    sizingCol_ = sizingLine_ = -1;
    moveFrom_ = -1;
    if (pressedCol_ >= 0 || pressed_) {
        pressed_ = false;
        pressedCol_ = -1;
        InvalidateTitles();
    }
    // The capture is released only when something was being tracked.
    if (was != TGridTracking::gtNone && HandleAllocated() && GetCapture() == HandleIfAllocated())
        ReleaseCapture();
}

void TCustomDataGrid::ColumnMoved(int from, int to) {
    const int first = IndicatorOffset(), current = col_ - first;
    int now = current;
    // Example: current column 2, column 0 moved to 3: the current column falls in (0, 3], so it
    // becomes 1. Current 2, column 4 moved to 1: it becomes 3.
    if (current == from)
        now = to;
    else if (from < current && current <= to)
        now = current - 1; // the columns after the moved one close up
    else if (to <= current && current < from)
        now = current + 1; // the moved column lands before it
    if (now == current) return;
    HideEditor();
    col_ = now + first; // the layout that follows repaints everything
}

// --- The read-only editor ---

bool TCustomDataGrid::EditorVisible() const {
    // The window handle may survive the window. IsWindow guards against a destroyed editor.
    return editor_ && IsWindow(editor_) && IsWindowVisible(editor_);
}

void TCustomDataGrid::PlaceEditor() {
    RECT r = CellRect(col_, Row());
    // An empty rectangle means the current cell is scrolled out of view. The editor then stays
    // where and as it was.
    if (r.right <= r.left) return;
    const TDataGridColumn& column = columns_[col_ - IndicatorOffset()];
    SendMessageW(editor_, WM_SETFONT, reinterpret_cast<WPARAM>(column.Font().Handle()), FALSE);
    std::wstring text;
    // The text comes from the link's buffer for the active record. Without a field or a record the
    // editor is blank.
    if (const data::TField* f = column.Field(); f && link_.RecordCount() > 0)
        text = link_.FieldText(link_.ActiveRecord(), f->Index());
    SetWindowTextW(editor_, text.c_str());
    SetWindowPos(editor_, HWND_TOP, r.left, r.top, r.right - r.left, r.bottom - r.top,
                 SWP_SHOWWINDOW);
}

void TCustomDataGrid::ShowEditor() {
    if (!HandleAllocated() || !link_.Active() || link_.RecordCount() == 0) return;
    // The editor needs an allocated window, an active link with at least one record, and a current
    // data column.
    if (col_ < IndicatorOffset() || col_ - IndicatorOffset() >= columns_.Count()) return;
    // The EDIT window is created once and then reused. It is subclassed with this grid as the
    // reference data.
    if (!editor_ || !IsWindow(editor_)) {
        editor_ = CreateWindowExW(0, L"EDIT", L"",
                                  WS_CHILD | ES_AUTOHSCROLL | ES_READONLY | ES_LEFT, 0, 0, 0, 0,
                                  HandleIfAllocated(), nullptr, GetModuleHandleW(nullptr), nullptr);
        if (!editor_) return;
        SetWindowSubclass(editor_, EditorProc, kEditorSubclassId,
                          reinterpret_cast<DWORD_PTR>(this));
    }
    PlaceEditor();
    // All text is selected so that the edit control's own copy keys take the whole value.
    SendMessageW(editor_, EM_SETSEL, 0, -1);
    ::SetFocus(editor_);
}

void TCustomDataGrid::EditorFocusChanged(bool gained, HWND other) {
    if (destroying_) return;
    // The current row is repainted whenever the editor's focus changes.
    InvalidateRowBand(Row()); // the highlight colours follow the focus
    // Focus leaving the editor for anything but the grid leaves the grid.
    if (!gained && other != HandleIfAllocated() && deferredSort_) ApplyDeferredSort();
}

void TCustomDataGrid::HideEditor() {
    if (destroying_ || !EditorVisible()) return;
    // The focus is handed back to the grid only if the editor had it. Hiding a focused child would
    // otherwise leave the focus nowhere in the grid.
    const bool hadFocus = GetFocus() == editor_;
    ShowWindow(editor_, SW_HIDE);
    if (hadFocus && HandleAllocated()) ::SetFocus(HandleIfAllocated());
}

} // namespace grid
