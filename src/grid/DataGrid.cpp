/*
 * Draws a data set's records as a grid, read through a data link that buffers as many records as
 * fit on screen, with an optional indicator column, a title row, one filler row and footer rows.
 * The link reports each data-set event to the grid, which hides the editor, re-matches column
 * fields and then rebuilds either the whole layout or only the rows. InternalLayout sets the
 * column widths and the default and title row heights. UpdateRowLayout then lays out the rows: the
 * title, the records, a filler row that takes the leftover height, and the footers. WM_PAINT draws
 * into an off-screen bitmap through PaintTo, which paints the grid lines once and then each cell
 * by kind. Both scroll bars follow the layout and are set again only when their settings change.
 */
#include "grid/DataGrid.h"

#include "grid/CellColors.h"
#include "grid/CellText.h"
#include "grid/GridResources.h"
#include "platform/GdiHandles.h"

#include <windowsx.h>

#include <algorithm>
#include <cstdlib>

namespace grid {

namespace {

// Every colour handed to GDI in this file goes through this conversion.
COLORREF RGBOf(ui::TColor c) {
    return ui::ColorToRGB(c);
}

// Empty or inverted rectangles are skipped, so callers can pass computed strips that may have no
// width. The DC's background colour is left set to color afterwards.
void Fill(HDC dc, const RECT& r, COLORREF color) {
    if (r.right <= r.left || r.bottom <= r.top) return;
    // ExtTextOut with an empty string is the cheapest solid fill.
    SetBkColor(dc, color);
    ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &r, nullptr, 0, nullptr);
}

// True only when the two rectangles share some area, so an empty rectangle never intersects.
bool Intersects(const RECT& a, const RECT& b) {
    RECT t;
    return IntersectRect(&t, &a, &b) != FALSE;
}

// Each SetScrollInfo repaints the bar: set it only when a setting changed.
void SetScrollInfoIfChanged(HWND hwnd, int bar, SCROLLINFO& last, const SCROLLINFO& si) {
    // last.cbSize is zero only before the first call, or after WindowCreated clears lastScroll_,
    // so the first call always reaches SetScrollInfo. The mask is not compared.
    if (last.cbSize != 0 && si.nMin == last.nMin && si.nMax == last.nMax &&
        si.nPage == last.nPage && si.nPos == last.nPos)
        return;
    // The stored copy is what gets passed on, so last always matches what the bar was last given.
    last = si;
    SetScrollInfo(hwnd, bar, &last, TRUE);
}

} // namespace

// --- TGridDataLink ---

// The editor shows a copy of the current cell's text: whatever the data link
// reports (a cursor move, new contents, a close, open or emptying) makes that
// copy stale, so the editor goes first.
void TGridDataLink::ActiveChanged() {
    // ActiveChanged goes through LinkActiveChanged, which rebinds the summary list when the data
    // set changed and then rebuilds the layout.
    grid_.HideEditor();
    grid_.LinkActiveChanged();
}
void TGridDataLink::DataSetChanged() {
    grid_.HideEditor();
    grid_.LinkDataSetChanged();
}
void TGridDataLink::DataSetScrolled(int distance) {
    grid_.HideEditor();
    grid_.LinkScrolled(distance);
}
void TGridDataLink::RecordChanged(data::TField*) {
    grid_.HideEditor();
    grid_.LinkRecordChanged();
}
// Entering or leaving edit state keeps the editor open. Only the current row is repainted, since
// its indicator glyph depends on the dataset state, and the scroll bars are brought up to date.
void TGridDataLink::EditingChanged() {
    grid_.LinkRecordChanged();
}
void TGridDataLink::LayoutChanged() {
    grid_.HideEditor();
    // Field names are matched again before the layout is rebuilt from the columns.
    grid_.BindColumns();
    grid_.LayoutChanged();
}

// --- TCustomDataGrid: construction and configuration ---

TCustomDataGrid::TCustomDataGrid(ui::TComponent* owner)
    : ui::TWinControl(owner), link_(*this), columns_(*this) {
    (void)GridResources(); // the shared glyphs, cursors and style exist from the first grid on
    // GridResources is touched first so the glyph images and sort fonts used in painting exist
    // before any grid paints.
    SetColor(ui::clWindow);
    TabStop = true;
    // A change to the summary list repaints only the footer band. The destructor removes this
    // callback before it deactivates the list.
    sumList_.OnChanged = [this] { InvalidateFooter(); };
}

TCustomDataGrid::~TCustomDataGrid() {
    // Set first, so that the notifications raised by clearing columns and detaching the source
    // find LayoutChanged, LinkActiveChanged and both scroll-bar updates returning early.
    destroying_ = true;
    sumList_.OnChanged = nullptr;
    sumList_.SetActive(false);
    columns_.BeginUpdate();
    columns_.Clear();
    // The source is detached last, after the columns are gone.
    link_.SetDataSource(nullptr);
}

std::vector<std::wstring> TCustomDataGrid::ClassChain() const {
    // Puts the most derived name first: the base chain with this class's name inserted in front.
    auto chain = ui::TWinControl::ClassChain();
    chain.insert(chain.begin(), L"TCustomDataGrid");
    return chain;
}

std::vector<std::wstring> TDataGrid::ClassChain() const {
    // Gives TDataGrid, then TCustomDataGrid, then the TWinControl chain.
    auto chain = TCustomDataGrid::ClassChain();
    chain.insert(chain.begin(), L"TDataGrid");
    return chain;
}

void TCustomDataGrid::EndLoad() {
    // loading_ counts nested loads, and only the call that brings it to zero does the deferred
    // work. For example, 2 becomes 1 and returns, then 1 becomes 0 and proceeds. A call made while
    // not loading does nothing, so the count never drops below zero.
    if (loading_ == 0 || --loading_ > 0) return;
    BindColumns();
    // The summary list is bound here because SetDataSource and LinkActiveChanged skip that while
    // loading.
    boundDataSet_ = DataSet();
    sumList_.SetDataSet(boundDataSet_);
    LayoutChanged();
}

void TCustomDataGrid::SetDataSource(data::TDataSource* source) {
    link_.SetDataSource(source);
    // The link always gets the new source. Rebinding and layout wait for EndLoad while loading and
    // are dropped while destroying.
    if (Loading() || destroying_) return;
    // The summary list is rebound only when the data set behind the source actually differs, so
    // switching between two sources of one data set keeps it.
    if (boundDataSet_ != DataSet()) {
        boundDataSet_ = DataSet();
        sumList_.SetDataSet(boundDataSet_);
    }
    BindColumns();
    LayoutChanged();
}

void TCustomDataGrid::SetOptions(TGridOptions options) {
    // Options feed the column slots, row heights and cell drawing, so a change rebuilds the
    // layout. An equal value does nothing.
    if (options_ == options) return;
    options_ = options;
    LayoutChanged();
}

void TCustomDataGrid::SetOptionsExt(TGridOptionsExt options) {
    if (optionsExt_ == options) return;
    optionsExt_ = options;
    LayoutChanged();
}

void TCustomDataGrid::SetFlat(bool flat) {
    if (flat_ == flat) return;
    flat_ = flat;
    // The title margin follows Flat, 2 pixels flat and 4 raised, and InternalLayout adds it to the
    // title row height.
    titleMargin_ = flat ? 2 : 4;
    if (HandleAllocated()) {
        // The border styles depend on Flat.
        LONG_PTR ex = GetWindowLongPtrW(HandleIfAllocated(), GWL_EXSTYLE);
        // The client edge is kept in step with CreateParams, which adds it only when not flat.
        ex = flat ? (ex & ~WS_EX_CLIENTEDGE) : (ex | WS_EX_CLIENTEDGE);
        SetWindowLongPtrW(HandleIfAllocated(), GWL_EXSTYLE, ex);
        // SWP_FRAMECHANGED makes the window send WM_NCCALCSIZE and repaint its frame, which is
        // where the one-pixel flat border is sized and drawn.
        SetWindowPos(HandleIfAllocated(), nullptr, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    }
    LayoutChanged();
}

void TCustomDataGrid::SetFixedColor(ui::TColor c) {
    // The fixed colour fills the indicator and line gaps only, so a repaint is enough.
    fixedColor_ = c;
    Invalidate();
}
void TCustomDataGrid::SetTitleFont(const ui::TFont& f) {
    // Title fonts set the title row height, so the layout is rebuilt.
    titleFont_ = f;
    LayoutChanged();
}
void TCustomDataGrid::SetFooterColor(ui::TColor c) {
    // Footer rows take defaultRowHeight_ and not a footer font's height, so footer colour and font
    // changes only repaint the footer band.
    footerColor_ = c;
    InvalidateFooter();
}
void TCustomDataGrid::SetFooterFont(const ui::TFont& f) {
    footerFont_ = f;
    InvalidateFooter();
}
void TCustomDataGrid::SetFooterRowCount(int count) {
    // A negative count is taken as zero. When the tail exists, the footer rows follow the filler
    // row.
    count = std::max(count, 0);
    if (footerRowCount_ == count) return;
    footerRowCount_ = count;
    LayoutChanged();
}
void TCustomDataGrid::SetEvenRowColor(ui::TColor c) {
    // The even and odd colours apply only in DrawDataCell, to columns whose colour equals the grid
    // colour.
    evenRowColor_ = c;
    Invalidate();
}
void TCustomDataGrid::SetOddRowColor(ui::TColor c) {
    oddRowColor_ = c;
    Invalidate();
}

void TCustomDataGrid::FontChanged() {
    // The grid font sets defaultRowHeight_ in InternalLayout, so the layout is rebuilt.
    ui::TWinControl::FontChanged();
    LayoutChanged();
}

void TCustomDataGrid::ColorChanged() {
    // The grid colour is used for the background, the default row fill and the choice of data-line
    // colour, none of which changes the layout.
    Invalidate();
}

void TCustomDataGrid::SetCol(int col) {
    // col_ counts the indicator slot. With the indicator on and three data columns, ColCount is 4
    // and the range is 1..3. The max keeps the range valid when there are no data columns and last
    // falls below the indicator.
    const int last = ColCount() - 1;
    col = std::clamp(col, IndicatorOffset(), std::max(IndicatorOffset(), last));
    if (col == col_) return;
    // The editor shows the old cell, so it goes before col_ moves.
    HideEditor();
    col_ = col;
    // The current row is repainted so the highlight moves to the new column.
    if (layoutDone_ && Row() < RowCount()) InvalidateRowBand(Row());
    // Before layout or without a window nothing scrolls. Otherwise a column left of leftCol_
    // becomes the left column itself, and one to the right only ever moves leftCol_ rightward, to
    // the first column from which col_ still fits.
    if (!layoutDone_ || !HandleAllocated()) return;
    // Scroll the columns so that the current one shows, as far as it can.
    SetLeftCol(col_ < leftCol_ ? col_ : std::max(leftCol_, FirstColFitting(col_)));
}

int TCustomDataGrid::ShownWidth(int col) const {
    // Columns scrolled out to the left give minus the line width, so width plus line is zero.
    // ColumnLeft and PaintLines then give them no room, and CellRect returns empty for them. The
    // indicator column never scrolls.
    if (col >= IndicatorOffset() && col < leftCol_) return -GridLineWidth();
    return colWidths_[static_cast<std::size_t>(col)];
}

// Walks left from last, taking each column's width plus its line out of the room right of the
// indicator, and returns the leftmost column from which everything up to last fits. With 288
// pixels of room and three columns taking 101 each, the walk leaves 187, then 86, then goes
// negative, so it returns the middle one. last itself is returned even when it alone is wider than
// the room.
int TCustomDataGrid::FirstColFitting(int last) const {
    // The indicator column never scrolls, so its room is always taken.
    int room = ClientRect().right - ColumnLeft(IndicatorOffset());
    int left = last;
    for (int c = last; c >= IndicatorOffset(); --c) {
        room -= std::max(ColWidths(c) + GridLineWidth(), 0);
        if (room < 0) break;
        left = c;
    }
    return left;
}

int TCustomDataGrid::MaxLeftCol() const {
    // The largest useful LeftCol is the one from which the last column still fits. Without a
    // window or without data columns it is the first scrollable column.
    const int first = IndicatorOffset(), last = ColCount() - 1;
    if (last < first || !HandleAllocated()) return first;
    return FirstColFitting(last);
}

void TCustomDataGrid::SetLeftCol(int col) {
    // Clamped to the columns that can start the view. The editor is hidden and the whole client
    // repainted, since every data column moves.
    col = std::clamp(col, IndicatorOffset(), std::max(IndicatorOffset(), MaxLeftCol()));
    if (col == leftCol_) return;
    HideEditor();
    leftCol_ = col;
    Invalidate();
    UpdateHorzScrollBar();
}

void TCustomDataGrid::UpdateHorzScrollBar() {
    // No bar is set without a window or while destroying.
    if (!HandleAllocated() || destroying_) return;
    const int first = IndicatorOffset(), last = ColCount() - 1, maxLeft = MaxLeftCol();
    if (leftCol_ > maxLeft) {
        // The window grew or columns narrowed: show as many as fit.
        leftCol_ = std::max(first, maxLeft);
        Invalidate();
    }
    SCROLLINFO si{};
    si.cbSize = sizeof(si);
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    // The bar shows only after layout and only when not every column fits. For example, columns
    // 1..5 with maxLeft 3 give range 1..5 and page 3, so the thumb runs over positions 1..3.
    if (layoutDone_ && maxLeft > first) {
        // One unit a column; the page is the columns shown at the far right,
        // so the thumb's last position is the largest LeftCol.
        si.nMin = first;
        si.nMax = last;
        si.nPage = static_cast<UINT>(last - maxLeft + 1);
        si.nPos = leftCol_;
    } // else an empty range: the bar hides
    SetScrollInfoIfChanged(HandleIfAllocated(), SB_HORZ, lastHScroll_, si);
}

// --- Binding and layout ---

void TCustomDataGrid::BindColumns() {
    // Each column's field name is replaced by the name of the field FindField returns for it.
    // Columns whose field is not found keep their name, and nothing changes without a data set.
    const data::TDataSet* ds = DataSet();
    if (!ds) return;
    for (int i = 0; i < columns_.Count(); ++i) {
        TDataGridColumn& c = columns_[i];
        if (const data::TField* f = ds->FindField(c.fieldName_)) c.fieldName_ = f->FieldName();
    }
}

int TCustomDataGrid::TextHeight(const ui::TFont& font) const {
    // The font is measured on a screen DC, so this works before the grid has a window. The sample
    // has parts above and below the line, so the extent is the full line height.
    platform::WindowDC screen(nullptr);
    platform::SelectGuard sel(screen.get(), font.Handle());
    SIZE size{};
    GetTextExtentPoint32W(screen.get(), L"Wg", 2, &size);
    return size.cy;
}

void TCustomDataGrid::LayoutChanged() {
    // Deferred while loading, since EndLoad calls it when the count reaches zero, and ignored
    // while destroying.
    if (Loading() || destroying_) return;
    InternalLayout();
}

void TCustomDataGrid::InternalLayout() {
    const bool colLines = options_.Has(TGridOption::dgColLines);
    colWidths_.clear();
    // The indicator takes a fixed 11-pixel slot at index 0 when present, so data column i sits at
    // slot i + IndicatorOffset().
    if (IndicatorOffset() > 0) colWidths_.push_back(11);
    for (int i = 0; i < columns_.Count(); ++i) {
        const TDataGridColumn& c = columns_[i];
        // A hidden column keeps its slot, at -1 with column lines and 0 otherwise. ShownWidth,
        // ColumnLeft and PaintLines treat width plus line at or below zero as taking no room.
        colWidths_.push_back(c.Visible() ? c.Width() : (colLines ? -1 : 0));
    }

    if (RowHeight > 0 || RowLines > 0) {
        platform::WindowDC screen(nullptr);
        platform::SelectGuard sel(screen.get(), Font().Handle());
        TEXTMETRICW tm{};
        GetTextMetricsW(screen.get(), &tm);
        // An explicit RowHeight or RowLines gives RowHeight plus RowLines lines of the grid font,
        // each line being height plus external leading. RowHeight 4, RowLines 2 and tmHeight 16
        // with no leading give 36.
        defaultRowHeight_ = RowHeight + (tm.tmHeight + tm.tmExternalLeading) * RowLines;
    } else {
        // Otherwise a row is one text line, plus 1 pixel of padding when flat or 3 when raised,
        // plus the line width when row lines are on.
        defaultRowHeight_ = TextHeight(Font()) + (flat_ ? 1 : 3) +
                            (options_.Has(TGridOption::dgRowLines) ? GridLineWidth() : 0);
    }

    titleRowHeight_ = 0;
    for (int i = 0; i < columns_.Count(); ++i)
        titleRowHeight_ =
            std::max(titleRowHeight_, TextHeight(columns_[i].Title().Font()) + titleMargin_);
    // The title row is as tall as the tallest column title font plus the margin. Without columns,
    // the grid's title font sets it.
    if (columns_.Count() == 0) titleRowHeight_ = TextHeight(titleFont_) + titleMargin_;

    // Columns may have been removed, so col_ is clamped again to the new slot range.
    col_ = std::clamp(col_, IndicatorOffset(), std::max(IndicatorOffset(), ColCount() - 1));
    layoutDone_ = true;
    // UpdateRowLayout returns early until layoutDone_ is set, so the flag must come first.
    UpdateRowLayout();
    // paintedCurRow_ records which row was last painted as current. LinkScrolled uses it to find
    // the old highlight.
    paintedCurRow_ = Row();
    Invalidate();
    UpdateScrollBar();
}

bool TCustomDataGrid::UpdateRowLayout() {
    if (!layoutDone_) return false;
    // The previous heights are kept so the caller learns whether any row changed. Callers use this
    // to choose between a full repaint and a repaint of one row.
    const std::vector<int> before = rowHeights_;
    const int L = RowPitch();
    const RECT client = ClientRect();
    const int clientHeight = client.bottom - client.top;
    // Height already taken before any record row: the title row with its line when shown, every
    // footer row, and one pixel.
    int used =
        (TitleOffset() > 0 ? titleRowHeight_ + GridLineWidth() : 0) + footerRowCount_ * L + 1;

    rowHeights_.clear();
    if (TitleOffset() > 0) rowHeights_.push_back(titleRowHeight_);
    const data::TDataSet* ds = DataSet();
    if (link_.Active() && ds && !ds->IsEmpty() && HandleAllocated()) {
        // The link is told to buffer as many records as whole rows fit, with at least one. With a
        // client height of 200, 45 pixels taken and a pitch of 18, it buffers 155 / 18 = 8
        // records.
        const int window = std::max((clientHeight - used) / L, 1);
        link_.SetBufferCount(window);
        // The rows laid out follow the link's RecordCount after resizing, not the window size.
        const int d = link_.RecordCount();
        used += d * L;
        rowHeights_.insert(rowHeights_.end(), static_cast<std::size_t>(d), defaultRowHeight_);
        // The filler row takes whatever height is left, never less than zero. The footers follow
        // it, so they sit at the bottom of the client.
        rowHeights_.push_back(std::max(clientHeight - used, 0));
        rowHeights_.insert(rowHeights_.end(), static_cast<std::size_t>(footerRowCount_),
                           defaultRowHeight_);
        hasTail_ = true;
    } else {
        rowHeights_.push_back(defaultRowHeight_); // the one empty row
        // Without a window there is only the title and the empty row. hasTail_ stays false, so
        // FillerRow and the footer checks never match.
        hasTail_ = HandleAllocated();
        if (hasTail_) {
            used += L;
            rowHeights_.push_back(std::max(clientHeight - used, 0));
            rowHeights_.insert(rowHeights_.end(), static_cast<std::size_t>(footerRowCount_),
                               defaultRowHeight_);
        }
    }
    return rowHeights_ != before;
}

int TCustomDataGrid::PageRows() const {
    // Counts data rows only: all rows less the title, and less the footers and filler when the
    // tail exists. Title, 8 records, filler and 2 footers make 12 rows, and 12 - 1 - 3 = 8. The
    // result is at least 1, so the vertical page is never zero.
    int rows = RowCount() - TitleOffset();
    if (hasTail_) rows -= footerRowCount_ + 1;
    return std::max(rows, 1);
}

int TCustomDataGrid::ColumnLeft(int col) const {
    // The left edge in client pixels is the sum of width plus line over the earlier slots, with
    // scrolled-out and hidden ones adding nothing. A col past the end gives the full grid width.
    int x = 0;
    for (int c = 0; c < col && c < ColCount(); ++c)
        x += std::max(ShownWidth(c) + GridLineWidth(), 0);
    return x;
}

int TCustomDataGrid::RowTop(int row) const {
    // Rows never scroll by pixels, since vertical scrolling changes which records the link holds.
    // Row 0 is therefore always at the top.
    int y = 0;
    for (int r = 0; r < row && r < RowCount(); ++r)
        y += rowHeights_[static_cast<std::size_t>(r)] + GridLineWidth();
    return y;
}

int TCustomDataGrid::GridWidth() const {
    return ColumnLeft(ColCount());
}

int TCustomDataGrid::GridHeight() const {
    return RowTop(RowCount());
}

RECT TCustomDataGrid::CellRect(int col, int row) const {
    // Returns an empty rectangle for indices out of range and for columns that take no room.
    // PaintTo skips those cells. The height excludes the line below.
    if (col < 0 || col >= ColCount() || row < 0 || row >= RowCount()) return {};
    const int w = ShownWidth(col);
    if (w <= 0) return {};
    const int x = ColumnLeft(col), y = RowTop(row);
    return {x, y, x + w, y + RowHeights(row)};
}

void TCustomDataGrid::UpdateScrollBar() {
    if (!HandleAllocated() || destroying_) return;
    SCROLLINFO si{};
    si.cbSize = sizeof(si);
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    const data::TDataSet* ds = DataSet();
    // With an active data set the bar counts records: range 1..RecordCount+page-1 with page
    // PageRows, so the thumb's positions are 1..RecordCount. For example, 100 records with page 8
    // give nMax 107 and a last position of 100.
    if (link_.Active() && ds) {
        si.nMin = 1;
        si.nPage = static_cast<UINT>(PageRows());
        si.nMax = ds->RecordCount() + static_cast<int>(si.nPage) - 1;
        // While editing, the position stays where it was last set and does not follow RecNo.
        si.nPos = link_.Editing() ? lastScroll_.nPos : ds->RecNo();
    } else {
        // A page of 2 covers the whole 0..1 range, leaving nothing to scroll.
        si.nMin = 0;
        si.nMax = 1;
        si.nPage = 2;
        si.nPos = 0;
    }
    SetScrollInfoIfChanged(HandleIfAllocated(), SB_VERT, lastScroll_, si);
    // Every vertical update also refreshes the horizontal bar.
    UpdateHorzScrollBar();
}

std::wstring TCustomDataGrid::FooterText(int column, int footerRow) const {
    // column indexes columns_ directly, without the indicator slot. Columns out of range give an
    // empty string.
    if (column < 0 || column >= columns_.Count()) return {};
    return columns_[column].FooterFor(footerRow).DisplayText();
}

// --- Data link notifications ---

void TCustomDataGrid::LinkActiveChanged() {
    // While loading, the summary list is left for EndLoad to bind. Columns and layout are still
    // handed to LayoutChanged, which itself waits.
    if (destroying_) return;
    if (!Loading() && boundDataSet_ != DataSet()) {
        boundDataSet_ = DataSet();
        sumList_.SetDataSet(boundDataSet_);
    }
    BindColumns();
    LayoutChanged();
}

void TCustomDataGrid::LinkDataSetChanged() {
    // Column widths and heights stay as they are. Only the rows are rebuilt and the whole client
    // repainted.
    if (destroying_ || Loading() || !layoutDone_) return;
    UpdateRowLayout();
    paintedCurRow_ = Row();
    Invalidate();
    UpdateScrollBar();
}

void TCustomDataGrid::LinkRecordChanged() {
    // Only the current row band is repainted, unless the row heights changed.
    if (destroying_ || Loading() || !layoutDone_) return;
    if (UpdateRowLayout()) {
        Invalidate();
    } else {
        InvalidateRowBand(Row());
    }
    UpdateScrollBar();
}

void TCustomDataGrid::LinkScrolled(int distance) {
    if (destroying_ || Loading() || !layoutDone_) return;
    // Saved before the relayout, because Row() already reports the new position.
    const int oldRow = paintedCurRow_;
    if (distance != 0) HideEditor();
    if (UpdateRowLayout()) {
        // The number of rows in the window changed: nothing can be reused.
        Invalidate();
    } else if (std::abs(distance) > PageRows()) {
        Invalidate();
    } else if (distance != 0 && HandleAllocated()) {
        // The old glyph row and old current row are marked first. The data band, from the first
        // data row to the filler, then moves by distance rows, up for a positive distance, and
        // SW_INVALIDATE marks the strip it uncovers. With distance 2 and an old current row of 5,
        // that row's pixels land on row 3.
        InvalidateRowBand(glyphRow_);
        InvalidateRowBand(oldRow);
        const RECT client = ClientRect();
        RECT band{0, RowTop(FirstDataRow()), client.right, RowTop(FillerRow())};
        ScrollWindowEx(HandleIfAllocated(), 0, -distance * RowPitch(), &band, &band, nullptr,
                       nullptr, SW_INVALIDATE);
        // Where the old current row's pixels went, whether or not the window
        // manager carried its pending update along.
        InvalidateRowBand(oldRow - distance);
        InvalidateRowBand(Row());
    } else {
        // With no distance or no window nothing moves, and only the rows whose look changed are
        // repainted.
        InvalidateRowBand(glyphRow_);
        InvalidateRowBand(oldRow);
        InvalidateRowBand(Row());
    }
    paintedCurRow_ = Row();
    UpdateScrollBar();
    // Paints the pending rows at once, so the next scroll moves freshly painted pixels and not
    // stale ones.
    Update();
}

// --- Invalidation ---

void TCustomDataGrid::InvalidateRowBand(int row) {
    // Marks the full client width, the row plus its line below, without erasing, since
    // WM_ERASEBKGND paints nothing. Rows out of range are ignored, which lets callers pass stale
    // rows such as oldRow - distance.
    if (!HandleAllocated() || row < 0 || row >= RowCount()) return;
    const RECT client = ClientRect();
    const int top = RowTop(row);
    RECT r{0, top, client.right, top + RowHeights(row) + GridLineWidth()};
    InvalidateRect(HandleIfAllocated(), &r, FALSE);
}

void TCustomDataGrid::InvalidateTitles() {
    // The title, when shown, is row 0.
    if (TitleOffset() > 0) InvalidateRowBand(0);
}

void TCustomDataGrid::InvalidateFooter() {
    // Marks from the first footer row to the client bottom. Nothing happens without a tail,
    // footers or window.
    if (!hasTail_ || footerRowCount_ == 0 || !HandleAllocated()) return;
    const RECT client = ClientRect();
    RECT r{0, RowTop(FirstFooterRow()), client.right, client.bottom};
    InvalidateRect(HandleIfAllocated(), &r, FALSE);
}

// --- Window ---

void TCustomDataGrid::CreateParams(ui::TCreateParams& params) {
    // The base creation settings are taken first, and only the border style is added here.
    ui::TWinControl::CreateParams(params);
    // Flat: no platform border; the non-client area is one pixel that the
    // grid draws itself (WM_NCCALCSIZE / WM_NCPAINT).
    if (!flat_) params.ExStyle |= WS_EX_CLIENTEDGE;
}

void TCustomDataGrid::WindowCreated() {
    // Cleared so the new window's vertical bar is set on the first update whatever it held before.
    // The layout is redone now that the handle and client size exist.
    lastScroll_ = {};
    LayoutChanged();
}

bool TCustomDataGrid::HasFocus() const {
    return HandleAllocated() && GetFocus() == HandleIfAllocated();
}

bool TCustomDataGrid::GridFocused() const {
    // The editor is part of the grid: while it has the focus, so has the grid.
    return HasFocus() || (editor_ && GetFocus() == editor_);
}

void TCustomDataGrid::PaintHandler() {
    // Double buffering: only the update rectangle is painted, into a bitmap of its size. The
    // viewport is shifted so PaintTo draws in client coordinates, and one BitBlt copies the result
    // to the screen.
    platform::PaintDC paint(HandleIfAllocated());
    const RECT r = paint.rect();
    const int w = r.right - r.left, h = r.bottom - r.top;
    // An empty update rectangle paints nothing.
    if (w <= 0 || h <= 0) return;
    platform::MemoryDC mem(paint.get());
    platform::Bitmap bitmap(CreateCompatibleBitmap(paint.get(), w, h));
    platform::SelectGuard select(mem.get(), bitmap.get());
    SetViewportOrgEx(mem.get(), -r.left, -r.top, nullptr);
    PaintTo(mem.get(), r);
    // The origin is reset so that source point 0,0 in the BitBlt is the bitmap's corner.
    SetViewportOrgEx(mem.get(), 0, 0, nullptr);
    BitBlt(paint.get(), r.left, r.top, w, h, mem.get(), 0, 0, SRCCOPY);
}

void TCustomDataGrid::PaintWindow(HDC dc) {
    PaintTo(dc, ClientRect());
}

void TCustomDataGrid::WndProc(ui::TMessage& msg) {
    switch (msg.Msg) {
    case WM_ERASEBKGND:
        msg.Result = 1; // every pixel is painted by WM_PAINT
        return;
    case WM_PAINT:
        PaintHandler();
        return;
    case WM_PRINTCLIENT: {
        // WM_PRINTCLIENT paints straight into the caller's DC over the whole client, without the
        // buffer.
        PaintTo(reinterpret_cast<HDC>(msg.WParam), ClientRect());
        return;
    }
    case WM_NCCALCSIZE:
        // The default handler sizes the client area first, and the flat border then takes one
        // pixel off each side.
        DefaultHandler(msg);
        if (flat_) {
            // lParam is NCCALCSIZE_PARAMS with wParam set, else a plain RECT;
            // both begin with the rectangle that becomes the client area.
            InflateRect(reinterpret_cast<RECT*>(msg.LParam), -1, -1);
        }
        return;
    case WM_NCPAINT:
        DefaultHandler(msg);
        if (flat_) {
            // Drawn over the whole window rectangle, moved to window coordinates, as a one-pixel
            // sunken edge in the strip WM_NCCALCSIZE left.
            platform::WindowDC dc(HandleIfAllocated(), true);
            RECT r;
            GetWindowRect(HandleIfAllocated(), &r);
            OffsetRect(&r, -r.left, -r.top);
            DrawEdge(dc.get(), &r, BDR_SUNKENOUTER, BF_RECT);
        }
        return;
    case WM_SIZE:
        DefaultHandler(msg);
        // On resize, the rows are rebuilt for the new height without rebuilding the columns, and
        // the client is repainted only when a row changed.
        if (layoutDone_ && !Loading()) {
            if (UpdateRowLayout()) Invalidate();
            paintedCurRow_ = Row();
            UpdateScrollBar();
        }
        return;
    case WM_SETFOCUS:
        ui::TWinControl::WndProc(msg);
        InvalidateRowBand(Row()); // the highlight colours follow the focus
        return;
    case WM_KILLFOCUS:
        ui::TWinControl::WndProc(msg);
        // Losing the focus ends a select-all, and the current row is repainted in its unfocused
        // colours.
        SetAllSelected(false);
        InvalidateRowBand(Row());
        // A Ctrl+click sort still pending is applied when the focus leaves,
        // unless it only went to the grid's own editor.
        if (deferredSort_ && (!editor_ || reinterpret_cast<HWND>(msg.WParam) != editor_))
            ApplyDeferredSort();
        return;
    case WM_GETDLGCODE:
        // Arrows and characters always reach the grid. Tab reaches it only with dgTabs, otherwise
        // the dialog moves the focus.
        msg.Result = DLGC_WANTARROWS | DLGC_WANTCHARS |
                     (options_.Has(TGridOption::dgTabs) ? DLGC_WANTTAB : 0);
        return;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        // A double-click is handled as a press, and neither message reaches the base.
        MouseDown(msg, false);
        return;
    case WM_RBUTTONDOWN:
        MouseDown(msg, true);
        return;
    case WM_MBUTTONDOWN:
    case WM_NCLBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
        SetAllSelected(false); // every click ends a select-all
        break;
    case WM_MOUSEMOVE:
        // Mouse moves also go on to the base after tracking.
        MouseMove(GET_X_LPARAM(msg.LParam), GET_Y_LPARAM(msg.LParam));
        break;
    case WM_LBUTTONUP:
        MouseUp(msg, false);
        return;
    case WM_RBUTTONUP:
        MouseUp(msg, true);
        return;
    case WM_CANCELMODE:
        CancelTracking();
        break;
    case WM_CAPTURECHANGED:
        // A drag is cancelled when the capture goes to any other window.
        if (tracking_ != TGridTracking::gtNone &&
            reinterpret_cast<HWND>(msg.LParam) != HandleIfAllocated())
            CancelTracking();
        break;
    case WM_SETCURSOR:
        // Over a column sizing edge in the client area, with no drag running, the sizing cursor is
        // shown. Otherwise the base picks the cursor.
        if (LOWORD(msg.LParam) == HTCLIENT && tracking_ == TGridTracking::gtNone) {
            POINT pt;
            GetCursorPos(&pt);
            ScreenToClient(HandleIfAllocated(), &pt);
            if (SizingColumnAt(pt.x, pt.y) >= 0) {
                SetCursor(LoadCursorW(nullptr, IDC_SIZEWE));
                msg.Result = TRUE;
                return;
            }
        }
        break;
    case WM_TIMER:
        // The auto-scroll timer replays the last mouse position as a drag.
        if (msg.WParam == kAutoScrollTimerId) {
            TrackData(lastMouse_.x, lastMouse_.y, true);
            return;
        }
        break;
    case WM_MOUSEWHEEL:
        if (data::TDataSet* ds = DataSet(); ds && link_.Active()) {
            // Wheel steps are summed, so small steps from fine-grained wheels add up to one record
            // per WHEEL_DELTA, and the rest carries over. Turning away from the user moves back.
            // Two steps of 60 reach 120 on the second and move one record up.
            wheelDelta_ += GET_WHEEL_DELTA_WPARAM(msg.WParam);
            while (wheelDelta_ >= WHEEL_DELTA) {
                wheelDelta_ -= WHEEL_DELTA;
                MoveRecords(-1);
            }
            while (wheelDelta_ <= -WHEEL_DELTA) {
                wheelDelta_ += WHEEL_DELTA;
                MoveRecords(1);
            }
        }
        // Wheel messages are marked handled and never reach the base, even with no active data.
        msg.Result = 0;
        return;
    case WM_VSCROLL:
        // The thumb position is read as a signed 16-bit value.
        VScroll(LOWORD(msg.WParam), static_cast<short>(HIWORD(msg.WParam)));
        return;
    case WM_HSCROLL:
        HScroll(LOWORD(msg.WParam), static_cast<short>(HIWORD(msg.WParam)));
        return;
    case WM_KEYDOWN:
        KeyDown(msg);
        return;
    case WM_SYSKEYDOWN:
        // Alt combinations go to EditActionKey and then on to the base.
        EditActionKey(msg.WParam, true);
        break;
    case WM_KEYUP:
        // Releasing Ctrl applies a sort deferred by Ctrl+clicks.
        if (msg.WParam == VK_CONTROL && deferredSort_) ApplyDeferredSort();
        break;
    case WM_CHAR:
        // A printable character or Backspace opens the editor; the editor
        // is read-only, so passing the character on changes nothing.
        if ((msg.WParam >= 32 || msg.WParam == VK_BACK) && link_.Active()) {
            ShowEditor();
            if (EditorVisible()) SendMessageW(editor_, WM_CHAR, msg.WParam, msg.LParam);
            return;
        }
        break;
    default:
        break;
    }
    ui::TWinControl::WndProc(msg);
}

// --- Painting ---

void TCustomDataGrid::PaintTo(HDC dc, const RECT& clip) {
    // PaintTo is used by WM_PAINT, WM_PRINTCLIENT and PaintWindow.
    const RECT client = ClientRect();
    const COLORREF color = RGBOf(Color());
    // Before layout, while loading, or with no column slots, the client is only filled with the
    // grid colour.
    if (!layoutDone_ || Loading() || colWidths_.empty()) {
        Fill(dc, client, color);
        return;
    }
    // Saved so that the fonts and colours selected by cell drawing are undone at the end.
    const int savedDC = SaveDC(dc);
    // The lines go first. Cells then paint inside them without touching line pixels.
    PaintLines(dc, clip);
    for (int row = 0; row < RowCount(); ++row) {
        for (int col = 0; col < ColCount(); ++col) {
            const RECT rect = CellRect(col, row);
            if (rect.right <= rect.left || !Intersects(rect, clip)) continue;
            unsigned state = 0;
            // Indicator and title cells are fixed. Only the current cell, and only with an active
            // link, is selected, and it is also focused while the grid or its editor has the
            // focus.
            if (col < IndicatorOffset() || row < TitleOffset()) state |= gdFixed;
            if (col == col_ && row == Row() && link_.Active()) {
                state |= gdSelected;
                if (GridFocused()) state |= gdFocused;
            }
            DrawCell(dc, col, row, rect, state);
        }
    }
    const int gw = GridWidth(), gh = GridHeight();
    // The area right of the grid down to its bottom is filled, then everything below the grid,
    // both in the grid colour.
    Fill(dc, RECT{gw, 0, client.right, std::min<LONG>(gh, client.bottom)}, color);
    Fill(dc, RECT{0, gh, client.right, client.bottom}, color);
    RestoreDC(dc, savedDC);
}

void TCustomDataGrid::PaintLines(HDC dc, const RECT& clip) {
    const int lw = GridLineWidth();
    const COLORREF fixedLine = RGBOf(flat_ ? ui::clBtnShadow : ui::clBlack);
    // Data lines are silver, or another colour when the grid itself is silver so they stay
    // visible. Fixed lines are black, or the button-shadow colour when flat.
    const COLORREF dataLine = RGBOf(Color() == ui::clSilver ? 0x808080 : ui::clSilver);
    const bool colLines = options_.Has(TGridOption::dgColLines);
    const bool rowLines = options_.Has(TGridOption::dgRowLines);
    const COLORREF fixedFill = RGBOf(fixedColor_), dataFill = RGBOf(Color());
    // Each cell owns the line to its right (down through the corner) and
    // the line below it, so every line pixel is painted exactly once.
    int y = 0;
    for (int row = 0; row < RowCount(); ++row) {
        const int h = RowHeights(row);
        int x = 0;
        for (int col = 0; col < ColCount(); ++col) {
            const int w = ShownWidth(col);
            // Slots that take no room are skipped, and x does not advance for them.
            if (w + lw <= 0) continue;
            const bool fixed = col < IndicatorOffset() || row < TitleOffset();
            const COLORREF fill = fixed ? fixedFill : dataFill;
            const COLORREF line = fixed ? fixedLine : dataLine;
            // The vertical strip runs down through the line below, so it fills the corner. The
            // horizontal strip spans only the cell width.
            const RECT vert{x + w, y, x + w + lw, y + h + lw};
            const RECT horz{x, y + h, x + w, y + h + lw};
            // A line that is turned off is still painted, in the cell's fill, so the gap never
            // shows stale pixels.
            if (Intersects(vert, clip)) Fill(dc, vert, colLines ? line : fill);
            if (Intersects(horz, clip)) Fill(dc, horz, rowLines ? line : fill);
            x += w + lw;
        }
        y += h + lw;
    }
}

bool TCustomDataGrid::HasCellEdge(int col, int row) const {
    // Titles follow dgxFixed3D, and the indicator's filler cell needs both fixed and data 3D.
    // Other indicator cells follow fixed 3D, footers follow dgxFooter3D, and data cells, including
    // filler ones, follow dgxData3D.
    const bool fixed3D = optionsExt_.Has(TGridOptionExt::dgxFixed3D);
    const bool data3D = optionsExt_.Has(TGridOptionExt::dgxData3D);
    if (row < TitleOffset()) return fixed3D;
    const bool filler = hasTail_ && row == FillerRow();
    if (col < IndicatorOffset()) return filler ? fixed3D && data3D : fixed3D;
    if (hasTail_ && row >= FirstFooterRow()) return optionsExt_.Has(TGridOptionExt::dgxFooter3D);
    return data3D;
}

void TCustomDataGrid::DrawCellEdge(HDC dc, const RECT& rect, COLORREF fill, bool sunken) {
    // rect is the full cell, edge pixels included.
    RECT r = rect;
    const UINT edge = sunken ? BDR_SUNKENINNER : BDR_RAISEDINNER;
    // Flat cells get only the left and top edge, with the bottom and right pixels filled in the
    // cell colour. Raised cells get a full inner border.
    if (flat_) {
        Fill(dc, RECT{r.left, r.bottom - 1, r.right, r.bottom}, fill);
        Fill(dc, RECT{r.right - 1, r.top, r.right, r.bottom}, fill);
        DrawEdge(dc, &r, edge, BF_LEFT | BF_TOP);
    } else {
        DrawEdge(dc, &r, edge, BF_RECT);
    }
}

void TCustomDataGrid::DrawCell(HDC dc, int col, int row, RECT rect, unsigned state) {
    const bool edge = HasCellEdge(col, row);
    // With an edge the inner rect shrinks by 1, and text insets 1 horizontally instead of 2.
    // Vertically, flat cells inset 0 with an edge and 1 without, while raised cells match the
    // horizontal inset.
    const int dx = edge ? 1 : 2;
    const int dy = flat_ ? (edge ? 0 : 1) : dx;
    RECT inner = rect;
    if (edge) InflateRect(&inner, -1, -1);

    const bool filler = hasTail_ && row == FillerRow();
    const bool footer = hasTail_ && row >= FirstFooterRow();
    COLORREF fill = 0;
    bool sunken = false;

    if (col < IndicatorOffset()) {
        // The indicator's filler cell takes the grid colour unless dgxFrozen3D is set. Every other
        // indicator cell takes the fixed colour.
        fill =
            RGBOf(filler && !optionsExt_.Has(TGridOptionExt::dgxFrozen3D) ? Color() : fixedColor_);
        Fill(dc, inner, fill);
        if (row >= TitleOffset()) DrawIndicatorCell(dc, row, inner, dx, filler);
    } else if (row < TitleOffset()) {
        const TDataGridColumn& column = columns_[col - IndicatorOffset()];
        fill = RGBOf(column.Title().Color());
        DrawTitleCell(dc, col, inner, dx, dy);
        // A pressed title is drawn sunken.
        sunken = pressed_ && pressedCol_ == col;
    } else if (footer) {
        DrawFooterCell(dc, col, row - FirstFooterRow(), inner, dx, dy);
        // The edge fill is the footer's colour, the same one DrawFooterCell uses.
        fill = RGBOf(columns_[col - IndicatorOffset()].FooterFor(row - FirstFooterRow()).Color());
    } else if (filler || link_.RecordCount() == 0) {
        // Filler cells and the empty row of an empty or closed table.
        fill = RGBOf(columns_[col - IndicatorOffset()].Color());
        Fill(dc, inner, fill);
    } else {
        bool highlighted = false;
        DrawDataCell(dc, col, row, inner, state, dx, dy, highlighted);
        // DrawDataCell leaves its final fill as the DC background, which is read back here for the
        // edge.
        fill = GetBkColor(dc);
        sunken = highlighted;
    }
    if (edge) DrawCellEdge(dc, rect, fill, sunken);
}

void TCustomDataGrid::DrawIndicatorCell(HDC dc, int row, RECT rect, int dx, bool filler) {
    // The glyph appears only on the current record's row, with an active link.
    if (filler || !link_.Active() || row != Row()) return;
    int glyph = allSelected_ ? giArrowWhite : giArrow; // the whole table selected
    switch (DataSet()->State()) {
    case data::TDataSetState::dsEdit:
        glyph = giEdit;
        break;
    case data::TDataSetState::dsInsert:
        glyph = giInsert;
        break;
    default:
        break;
    }
    // Right-aligned with an inset of dx and centred vertically.
    const int x = rect.right - kGlyphWidth - dx;
    const int y = (rect.top + rect.bottom - kGlyphHeight) / 2;
    ImageList_Draw(GridResources().Glyphs(), glyph, dc, x, y, ILD_NORMAL);
    // Remembered so that LinkScrolled can repaint the row that still shows the glyph.
    glyphRow_ = row;
}

void TCustomDataGrid::DrawTitleCell(HDC dc, int col, RECT rect, int dx, int dy) {
    const TDataGridColumn& column = columns_[col - IndicatorOffset()];
    const TColumnTitle& title = column.Title();
    const COLORREF fill = RGBOf(title.Color());
    // A pressed title shifts its caption one pixel right and down. The right edge moves too, so
    // the caption keeps its width.
    const int p = pressed_ && pressedCol_ == col ? 1 : 0;
    RECT text = rect;
    if (p) {
        text.top += 1;
        text.left += 1;
        text.right += 1;
        // The strips the shifted caption uncovers at the left and the top.
        Fill(dc, RECT{rect.left, rect.top, text.left, rect.bottom}, fill);
        Fill(dc, RECT{rect.left, rect.top, rect.right, text.top}, fill);
    }

    // Sort marker and number: reserved at the right of the caption.
    const TSortMarker marker = title.SortMarker();
    bool drawMarker = marker != TSortMarker::smNone, drawNumber = false;
    int numberWidth = 0;
    std::wstring number;
    if (drawMarker) {
        // 16 pixels are reserved for the marker. A number is added only when at least two columns
        // have a nonzero SortIndex.
        text.right -= 16;
        int sorted = 0;
        for (int i = 0; i < columns_.Count(); ++i)
            if (columns_[i].Title().SortIndex != 0) ++sorted;
        if (sorted >= 2) {
            number = std::to_wstring(title.SortIndex);
            platform::SelectGuard sel(dc, GridResources().SortNumberFont());
            SIZE s{};
            GetTextExtentPoint32W(dc, number.c_str(), static_cast<int>(number.size()), &s);
            numberWidth = s.cx;
            drawNumber = true;
        }
        // When the caption would go negative, the marker is dropped and 14 minus the number width
        // is given back, keeping only the number. If it still does not fit, the number's room plus
        // 2 is given back as well. A 10-pixel cell with no number goes to -6, then to 8, with no
        // marker.
        if (text.right < text.left) {
            text.right += 14 - numberWidth;
            drawMarker = false;
            if (text.right < text.left) {
                text.right += numberWidth + 2;
                drawNumber = false;
            }
        }
    }

    // Fills the strip right of the caption, or the whole cell when the caption rect lies left of
    // the cell.
    Fill(dc, RECT{std::max(text.right, rect.left), rect.top, rect.right, rect.bottom}, fill);
    const ui::TFont& font = title.Font();
    platform::SelectGuard selFont(dc, font.Handle());
    SetTextColor(dc, RGBOf(font.Color()));
    SetBkColor(dc, fill);
    TCellText cell;
    cell.Rect = text;
    cell.Dx = dx;
    cell.Dy = dy;
    cell.Alignment = title.Alignment();
    WriteCellText(dc, cell, title.Caption(), (font.Style() & (ui::fsBold | ui::fsItalic)) != 0);

    // Both the marker and the number are centred vertically and follow the pressed shift.
    const int top = (rect.top + rect.bottom - kSortMarkerHeight) / 2 + p;
    if (drawMarker)
        ImageList_Draw(GridResources().SortMarkers(), marker == TSortMarker::smDown ? 0 : 1, dc,
                       rect.right - kSortMarkerWidth - 2 - numberWidth + p, top, ILD_NORMAL);
    if (drawNumber) {
        platform::SelectGuard sel(dc, GridResources().SortNumberFont());
        // The number is drawn transparently over the fill, and the previous background mode is
        // restored.
        const int oldMode = SetBkMode(dc, TRANSPARENT);
        TextOutW(dc, rect.right - numberWidth - 2 + p, top - 1, number.c_str(),
                 static_cast<int>(number.size()));
        SetBkMode(dc, oldMode);
    }
    // Leaves the title fill as the DC background, as the other cell paths do.
    SetBkColor(dc, fill);
}

void TCustomDataGrid::DrawDataCell(HDC dc, int col, int row, RECT rect, unsigned state, int dx,
                                   int dy, bool& highlighted) {
    const TDataGridColumn& column = columns_[col - IndicatorOffset()];
    const int dataRow = row - TitleOffset();
    ui::TColor fillColor = column.Color();
    // Alternating colours apply only to columns left at the grid colour. Parity comes from the
    // record number, FirstRecNo plus the row, so the stripes stay with their records while
    // scrolling.
    if (fillColor == Color()) {
        const int recNo = link_.FirstRecNo() + dataRow;
        fillColor = (recNo % 2 != 0) ? OddRowColor() : EvenRowColor();
    }
    COLORREF fill = RGBOf(fillColor);
    const ui::TFont& font = column.Font();
    COLORREF textColor = RGBOf(font.Color());
    std::wstring text;
    // Text is read only for rows within the link's records. Any other row shows no text.
    if (const data::TField* field = column.Field(); field && dataRow < link_.RecordCount())
        text = link_.FieldText(dataRow, field->Index());

    // The highlight rule. After Ctrl+A every row belongs to the selection.
    const bool multiSelected = allSelected_;
    bool selected = (state & gdSelected) != 0;
    const bool ownFocus = GridFocused();
    bool focusMark = ownFocus && optionsExt_.Has(TGridOptionExt::dgxHighlightFocus);
    // With dgxRowHighlight, the other cells of the current row count as selected and focus-marked,
    // except after a select-all.
    if (optionsExt_.Has(TGridOptionExt::dgxRowHighlight) && row == Row() && col != col_ &&
        !multiSelected) {
        focusMark = true;
        selected = true;
    }
    if (options_.Has(TGridOption::dgRowSelect) && row == Row()) selected = true;
    // A cell is highlighted on select-all, or when selected while either dgAlwaysShowSelection or
    // a focus mark applies.
    highlighted = multiSelected ||
                  (selected && (options_.Has(TGridOption::dgAlwaysShowSelection) || focusMark));
    if (highlighted) {
        const TDataGridStyle& style = GridResources().Style();
        // Tinting needs more than 256 colours, and a negative count is treated as many colours.
        const bool manyColors = style.ScreenNumColors() < 0 || style.ScreenNumColors() > 256;
        const bool current = col == col_ && row == Row();
        // Focused: cells other than the current one are tinted when the style allows, and
        // everything else takes the highlight colours. Unfocused: the current cell takes the
        // shadow colour, and other cells take a shadow tint, or button face at 256 colours or
        // fewer.
        if (ownFocus) {
            if (style.TintSelection && manyColors && !current) {
                fill = GetNearestColor(dc, SelectionTint(fill, RGBOf(ui::clHighlight), true));
            } else {
                fill = RGBOf(ui::clHighlight);
                textColor = RGBOf(ui::clHighlightText);
            }
        } else if (current) {
            fill = RGBOf(ui::clBtnShadow);
            textColor = RGBOf(ui::clHighlightText);
        } else {
            fill = manyColors
                       ? GetNearestColor(dc, SelectionTint(fill, RGBOf(ui::clBtnShadow), false))
                       : RGBOf(ui::clBtnFace);
        }
    }

    platform::SelectGuard selFont(dc, font.Handle());
    SetTextColor(dc, textColor);
    SetBkColor(dc, fill);
    TCellText cell;
    cell.Rect = rect;
    cell.Dx = dx;
    cell.Dy = dy;
    cell.Alignment = column.Alignment();
    cell.Layout = column.Layout;
    WriteCellText(dc, cell, text, (font.Style() & (ui::fsBold | ui::fsItalic)) != 0);

    // Black on white gives the dotted focus rectangle a known contrast.
    if (DefaultDrawing && (state & gdFocused) && ownFocus && GridResources().Style().FocusRect) {
        SetTextColor(dc, RGB(0, 0, 0));
        SetBkColor(dc, RGB(255, 255, 255));
        DrawFocusRect(dc, &rect);
    }
    // DrawCell reads this background back as the edge fill.
    SetBkColor(dc, fill);
}

void TCustomDataGrid::DrawFooterCell(HDC dc, int col, int footerRow, RECT rect, int dx, int dy) {
    // footerRow counts from the first footer row. The text is the footer's DisplayText, as in
    // FooterText.
    const TDataGridColumn& column = columns_[col - IndicatorOffset()];
    const TColumnFooter& def = column.FooterFor(footerRow);
    const COLORREF fill = RGBOf(def.Color());
    const ui::TFont& font = def.Font();
    platform::SelectGuard selFont(dc, font.Handle());
    SetTextColor(dc, RGBOf(font.Color()));
    SetBkColor(dc, fill);
    TCellText cell;
    cell.Rect = rect;
    cell.Dx = dx;
    cell.Dy = dy;
    cell.Alignment = def.Alignment();
    cell.Layout = column.Layout;
    WriteCellText(dc, cell, def.DisplayText(), (font.Style() & (ui::fsBold | ui::fsItalic)) != 0);
}

} // namespace grid
