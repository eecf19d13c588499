/*
 * Builds tab-separated text from a data grid's visible columns, puts it on the Windows clipboard
 * as Unicode text, and handles the grid's copy and select-all keys. CopyRows asks GridRowsText for
 * a caption line plus one line per record, then PutClipboardText hands a GMEM_MOVEABLE block to
 * the clipboard. EditActionKey reads the live Ctrl, Shift and Alt state. The grid's allSelected_
 * flag decides whether a copy takes every record or only the current one, and SetAllSelected
 * repaints the data rows when that flag flips.
 */
#include "grid/GridClipboard.h"

#include "grid/DataGrid.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace grid {

namespace {

bool KeyHeld(int vk) {
    // The high bit of GetKeyState is set while the key is down, as of the message now being
    // processed.
    return (GetKeyState(vk) & 0x8000) != 0;
}

bool IsModifierKey(WPARAM key) {
    switch (key) {
    case VK_SHIFT:
    case VK_CONTROL:
    case VK_MENU:
    case VK_LSHIFT:
    case VK_RSHIFT:
    case VK_LCONTROL:
    case VK_RCONTROL:
    case VK_LMENU:
    case VK_RMENU:
    case VK_LWIN:
    case VK_RWIN:
        return true;
    default:
        return false;
    }
}

// Owns global memory until the clipboard takes it.
class GlobalText {
public:
    // The text is copied with its terminating NUL, so "ab" takes 3 wide characters; if allocation
    // or locking fails, get() returns null and nothing stays allocated.
    explicit GlobalText(const std::wstring& text) {
        const SIZE_T bytes = (text.size() + 1) * sizeof(wchar_t);
        memory_ = GlobalAlloc(GMEM_MOVEABLE, bytes);
        if (!memory_) return;
        void* p = GlobalLock(memory_);
        if (!p) {
            reset();
            return;
        }
        std::memcpy(p, text.c_str(), bytes);
        GlobalUnlock(memory_);
    }
    GlobalText(const GlobalText&) = delete;
    GlobalText& operator=(const GlobalText&) = delete;
    ~GlobalText() { reset(); }
    HGLOBAL get() const { return memory_; }
    // Drops ownership without freeing, once SetClipboardData has taken the block.
    void release() { memory_ = nullptr; }

private:
    void reset() {
        if (memory_) GlobalFree(memory_);
        memory_ = nullptr;
    }
    HGLOBAL memory_ = nullptr;
};

class OpenClipboardScope {
public:
    // The result of the open is kept so that only a successful open is closed.
    explicit OpenClipboardScope(HWND owner) : open_(OpenClipboard(owner) != FALSE) {}
    OpenClipboardScope(const OpenClipboardScope&) = delete;
    OpenClipboardScope& operator=(const OpenClipboardScope&) = delete;
    ~OpenClipboardScope() {
        if (open_) CloseClipboard();
    }
    explicit operator bool() const { return open_; }

private:
    bool open_;
};

// Lines are joined by CRLF and cells by tabs; a line gets a separator in front only when out
// already holds text.
void AppendLine(std::wstring& out, const std::vector<std::wstring>& cells) {
    if (!out.empty()) out += L"\r\n";
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i > 0) out += L'\t';
        out += ClipboardCell(cells[i]);
    }
}

} // namespace

std::wstring ClipboardCell(const std::wstring& text) {
    // Text free of tab, CR, LF and double quote is returned as is; otherwise it is wrapped in
    // quotes with each quote doubled, so a"b becomes "a""b".
    if (text.find_first_of(L"\t\r\n\"") == std::wstring::npos) return text;
    std::wstring quoted = L"\"";
    for (wchar_t c : text) {
        if (c == L'"') quoted += L'"';
        quoted += c;
    }
    return quoted + L'"';
}

std::wstring GridRowsText(const TCustomDataGrid& grid, bool allRows) {
    const data::TDataSet* ds = grid.DataSet();
    // No dataset, an inactive one or zero records yields empty text, which CopyRows treats as
    // nothing to copy.
    if (!ds || !ds->Active() || ds->RecordCount() == 0) return {};
    const int current = ds->RecNo();
    // With allRows and 3 records the loop covers records 1 to 3; otherwise it covers only the
    // current record, and a RecNo below 1 gives empty text.
    const int first = allRows ? 1 : current, last = allRows ? ds->RecordCount() : current;
    if (first < 1) return {};

    // Visible columns are collected once, so the header and every record line keep the same
    // columns in the same order.
    std::vector<const TDataGridColumn*> columns;
    std::vector<std::wstring> cells;
    for (int i = 0; i < grid.Columns().Count(); ++i) {
        const TDataGridColumn& c = grid.Columns()[i];
        if (!c.Visible()) continue;
        columns.push_back(&c);
        cells.push_back(c.Title().Caption());
    }
    std::wstring text;
    AppendLine(text, cells);
    for (int recNo = first; recNo <= last; ++recNo) {
        cells.clear();
        for (const TDataGridColumn* c : columns) {
            const data::TField* field = c->Field();
            // A column bound to no field gives an empty cell, which keeps the cell count equal on
            // every line.
            cells.push_back(field ? ds->FieldTextAt(recNo, field->Index()) : std::wstring());
        }
        AppendLine(text, cells);
    }
    return text;
}

bool PutClipboardText(HWND owner, const std::wstring& text) {
    // The memory first: a failure must not leave the clipboard emptied.
    GlobalText memory(text);
    if (!memory.get()) return false;
    OpenClipboardScope clipboard(owner);
    // The clipboard scope closes on any return, before the memory's destructor frees a block the
    // clipboard did not take.
    if (!clipboard || !EmptyClipboard()) return false;
    if (!SetClipboardData(CF_UNICODETEXT, memory.get())) return false;
    memory.release(); // the clipboard owns it now
    return true;
}

bool TCustomDataGrid::CopyRows(bool allRows) {
    const std::wstring text = GridRowsText(*this, allRows);
    // Empty text leaves the clipboard untouched and reports false.
    if (text.empty()) return false;
    return PutClipboardText(HandleIfAllocated(), text);
}

bool TCustomDataGrid::EditActionKey(WPARAM key, bool systemKey) {
    // A bare modifier press returns early, so holding Ctrl before pressing C or A does not clear
    // select-all.
    if (IsModifierKey(key)) return false;
    // Alt-based system keys, or Shift or Alt held as well, rule out the shortcut.
    const bool ctrlOnly =
        !systemKey && KeyHeld(VK_CONTROL) && !KeyHeld(VK_SHIFT) && !KeyHeld(VK_MENU);
    if (ctrlOnly && (key == 'C' || key == VK_INSERT) &&
        EditActions.Has(TDataGridEditAction::geaCopy)) {
        // The copy follows the select-all state and leaves it as it is; the key counts as handled
        // whatever CopyRows returns.
        CopyRows(allSelected_);
        return true;
    }
    const bool selectAll =
        ctrlOnly && key == 'A' && EditActions.Has(TDataGridEditAction::geaSelectAll);
    // Any other key clears select-all and Ctrl+A sets it; only Ctrl+A reports the key as handled.
    SetAllSelected(selectAll);
    return selectAll;
}

void TCustomDataGrid::SetAllSelected(bool all) {
    if (all == allSelected_) return;
    allSelected_ = all;
    // Every data row changes its look, and the indicator its glyph.
    if (!HandleAllocated() || !layoutDone_ || RowCount() <= FirstDataRow()) return;
    // At least one row is repainted even for an empty dataset; with FirstDataRow 1, 5 records and
    // RowCount 4, the band ends at RowTop(min(6, 4)).
    const int rows = std::max(link_.RecordCount(), 1);
    const int last = std::min(FirstDataRow() + rows, RowCount());
    RECT band{0, RowTop(FirstDataRow()), ClientRect().right, RowTop(last)};
    InvalidateRect(HandleIfAllocated(), &band, FALSE);
}

} // namespace grid
