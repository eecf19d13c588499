// What a user sees of the grid and gets from it, read back from the grid's
// window on screen and from the clipboard: the read-only editor against new
// data and the focus, moved columns, a pressed title, control characters in
// cells and the select-all of Ctrl+A.
#include "GridFixture.h"

#include "grid/CellColors.h"

#include <windowsx.h>

using testing_support::Pump;
using testing_support::SetKeyDown;

namespace {

// The colour every pixel of a pressed title's inner left and top strips must have;
// PressedTitleIsPaintedWhole compares each pixel against it.
constexpr COLORREF kSkyBlue = RGB(166, 202, 240);

// Returns a marker rather than failing, so that an assertion message shows why nothing was read:
// "<not opened>" when the clipboard cannot be opened, and "<no text>" when there is no
// CF_UNICODETEXT data or its lock fails. The text is copied into the string while the memory is
// locked, so the pointer is never used after GlobalUnlock.
std::wstring ClipboardText() {
    std::wstring text = L"<no text>";
    if (!OpenClipboard(nullptr)) return L"<not opened>";
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* p = static_cast<const wchar_t*>(GlobalLock(data))) {
            text = p;
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}

// SetUp calls this so that a test reading the clipboard never sees text a previous test copied; if
// the clipboard cannot be opened it does nothing.
void ClearClipboard() {
    if (!OpenClipboard(nullptr)) return;
    EmptyClipboard();
    CloseClipboard();
}

bool Contains(const std::wstring& text, const std::wstring& part) {
    return text.find(part) != std::wstring::npos;
}

// The grid's client area as the screen shows it once pending paints are done.
class Screen {
public:
    // UpdateWindow paints any invalid region before returning, and Pump(5) then runs before the DC
    // is taken, so pixel reads see the finished drawing rather than a half-painted window.
    explicit Screen(HWND hwnd) : hwnd_(hwnd) {
        UpdateWindow(hwnd);
        Pump(5);
        dc_ = GetDC(hwnd);
    }
    // Copying is deleted because the destructor releases the DC, and a copy would release it a
    // second time.
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;
    ~Screen() { ReleaseDC(hwnd_, dc_); }
    // Coordinates are client coordinates of the grid's window, the same space that CellRect
    // returns.
    COLORREF at(int x, int y) const { return GetPixel(dc_, x, y); }

private:
    HWND hwnd_;
    HDC dc_ = nullptr;
};

class GridUserView;

// One parameter of the suite: name becomes the test's name, and run is the body it executes
// against the fixture.
struct Case {
    const char* name;
    void (*run)(GridUserView&);
};
// Lets gtest print a failing parameter as its name instead of as the raw bytes of the struct.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class GridUserView : public GridFixture, public ::testing::WithParamInterface<Case> {
public:
    using GridFixture::AppendRows;
    using GridFixture::form;
    using GridFixture::grid;
    using GridFixture::Hwnd;
    using GridFixture::table;

    // Modifiers are released after the base SetUp so that a Ctrl left down by an earlier test
    // cannot turn this test's first click into a Ctrl+click.
    void SetUp() override {
        GridFixture::SetUp();
        ReleaseModifiers();
        ClearClipboard();
    }
    // Releasing before the base TearDown means a test that stops on a failed assertion, with Ctrl
    // still marked down, does not pass it on to the next test.
    void TearDown() override {
        ReleaseModifiers();
        GridFixture::TearDown();
    }
    // Marks Ctrl, Shift and Alt (VK_MENU) as up through SetKeyDown.
    static void ReleaseModifiers() {
        for (int vk : {VK_CONTROL, VK_SHIFT, VK_MENU})
            SetKeyDown(vk, false);
    }

    // Row 0 is the title row. For example, a cell spanning 10..50 across and 20..40 down gives the
    // point (30, 30).
    POINT Center(int col, int row) const {
        const RECT r = grid->CellRect(col, row);
        return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    // The message is sent synchronously; MAKELPARAM puts x in the low word and y in the high word,
    // as mouse messages expect.
    void Send(UINT msg, int x, int y, WPARAM wp = 0) {
        SendMessageW(Hwnd(), msg, wp, MAKELPARAM(x, y));
    }
    // Ctrl is set before the button goes down so that the grid sees the modifier with the click.
    // It is left as set afterwards, so Click(..., true) keeps Ctrl down until something releases
    // it.
    void Click(int col, int row, bool ctrl = false) {
        const POINT p = Center(col, row);
        SetKeyDown(VK_CONTROL, ctrl);
        Send(WM_LBUTTONDOWN, p.x, p.y, MK_LBUTTON);
        Send(WM_LBUTTONUP, p.x, p.y);
        Pump(5);
    }
    // A right-button drag of a title onto another column's place.
    void DragTitle(int fromCol, int toCol) {
        // Both points are on row 0, and the move is sent with MK_RBUTTON so that the grid sees the
        // button held during the drag.
        const POINT from = Center(fromCol, 0), to = Center(toCol, 0);
        Send(WM_RBUTTONDOWN, from.x, from.y, MK_RBUTTON);
        Send(WM_MOUSEMOVE, to.x, to.y, MK_RBUTTON);
        Send(WM_RBUTTONUP, to.x, to.y);
        Pump(5);
    }
    // A key pressed with Ctrl held, through the application's message loop,
    // to whichever window has the focus.
    void CtrlKey(int vk) {
        // The target is taken before posting. lParam holds a repeat count of 1 in the low word and
        // the scan code in bits 16–23. The key-up adds bits 30 and 31, the previous-down and
        // releasing flags, which gives 0xC0000001. Ctrl is released only after ProcessMessages, so
        // it is down while both posted messages are handled.
        HWND target = GetFocus();
        const LPARAM scan = static_cast<LPARAM>(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC)) << 16;
        SetKeyDown(VK_CONTROL, true);
        PostMessageW(target, WM_KEYDOWN, static_cast<WPARAM>(vk), scan | 1);
        PostMessageW(target, WM_KEYUP, static_cast<WPARAM>(vk), scan | 0xC0000001);
        app.ProcessMessages();
        ReleaseModifiers();
    }
    // Sent straight to the focused window with repeat count 1 and no modifiers. Unlike CtrlKey, it
    // does not go through the application's message loop.
    void Key(int vk) {
        SendMessageW(GetFocus(), WM_KEYDOWN, static_cast<WPARAM>(vk), 1);
        Pump(2);
    }
    // Three rows, the first current, the grid focused and the editor open
    // on the current cell with "OLD1".
    void OpenEditorOnOldRows() {
        // A failed ASSERT here returns only from this helper and not from the test, so the caller
        // carries on after a failure.
        AppendRows(3, L"OLD");
        table.First();
        grid->SetFocus();
        Pump(5);
        Click(1, grid->FirstDataRow());
        ASSERT_TRUE(grid->EditorVisible());
        ASSERT_EQ(GetFocus(), grid->EditorHandle());
    }
    std::wstring CurrentField() const {
        // Col counts the columns before the data columns, so IndicatorOffset is subtracted to
        // index Columns(). With Col 3 and an offset of 1, this reads Columns()[2].
        return grid->Columns()[grid->Col() - grid->IndicatorOffset()].FieldName();
    }
    // Expected colour of a selected cell that is not current while the grid has the focus. It is
    // worked out with grid::SelectionTint from the window and highlight system colours, so the
    // test follows the theme.
    static COLORREF FocusTint() {
        return grid::SelectionTint(GetSysColor(COLOR_WINDOW), GetSysColor(COLOR_HIGHLIGHT), true);
    }
    // The same tint worked out from the button-shadow colour with false, the colour the test
    // expects once the grid has lost the focus.
    static COLORREF GreyTint() {
        return grid::SelectionTint(GetSysColor(COLOR_WINDOW), GetSysColor(COLOR_BTNSHADOW), false);
    }
    // A pixel inside a data cell, clear of its edge and text.
    static POINT FillPoint(const RECT& cell) { return {cell.right - 3, cell.bottom - 3}; }
};

// Every case shares this one body; the case's function does all the work.
TEST_P(GridUserView, Behaves) {
    GetParam().run(*this);
}

// --- The editor against new data ---

// Whatever the table does to the current record, the editor's copy of the
// cell goes; the next Ctrl+A, Ctrl+C then copies the grid's rows.
void EditorGoesWith(GridUserView& t, void (*change)(GridUserView&)) {
    // This helper's failed ASSERTs return only from it, so the checks below still run.
    t.OpenEditorOnOldRows();
    change(t);
    Pump(5);
    EXPECT_FALSE(t.grid->EditorVisible());
    EXPECT_NE(GetFocus(), t.grid->EditorHandle());
    // A closed or empty table has no rows to select or copy, so only the editor checks apply in
    // those cases.
    if (!t.table.Active() || t.table.IsEmpty()) return;
    t.CtrlKey('A');
    t.CtrlKey('C');
    const std::wstring copied = ClipboardText();
    // A CRLF means at least a title line and one row line were copied, not just the cell's text.
    EXPECT_TRUE(Contains(copied, L"\r\n")) << "the grid's rows with their titles: " << copied;
    // Reads fwq of whatever record is current after the change, so each case checks for its own
    // current row.
    EXPECT_TRUE(Contains(copied, t.table.FieldByName(L"fwq")->AsString())) << copied;
}

void TableEmptied(GridUserView& t) {
    EditorGoesWith(t, [](GridUserView& v) { v.table.EmptyDataSet(); });
}
void TableClosed(GridUserView& t) {
    EditorGoesWith(t, [](GridUserView& v) { v.table.Close(); });
}
void TableReopened(GridUserView& t) {
    EditorGoesWith(t, [](GridUserView& v) {
        v.table.Close();
        v.table.Open();
    });
}
void TableRefilledAsADetectionRunDoes(GridUserView& t) {
    EditorGoesWith(t, [](GridUserView& v) {
        v.table.EmptyDataSet();
        v.table.Close();
        v.table.Open();
        v.AppendRows(2, L"NEW");
        v.table.First();
    });
    // The clipboard still holds what EditorGoesWith copied after the refill, so both new rows must
    // be present and nothing from the OLD rows.
    const std::wstring copied = ClipboardText();
    EXPECT_TRUE(Contains(copied, L"NEW1") && Contains(copied, L"NEW2")) << copied;
    EXPECT_FALSE(Contains(copied, L"OLD")) << copied;
}
void CursorMovedByTheProgramInsideTheWindow(GridUserView& t) {
    // Next moves the current record to the second row, which is still on screen.
    EditorGoesWith(t, [](GridUserView& v) { v.table.Next(); });
}
void CurrentRecordRewritten(GridUserView& t) {
    EditorGoesWith(t, [](GridUserView& v) {
        v.table.Edit();
        v.table.FieldByName(L"fwq")->SetAsString(L"NEW1");
        v.table.Post();
    });
}

// --- The editor's focus is the grid's ---

void CurrentRowStaysHighlightedWhileTheEditorHasTheFocus(GridUserView& t) {
    t.OpenEditorOnOldRows();
    // Column 2 is checked because the open editor covers column 1 of the current row, so only a
    // neighbouring cell shows the row's tint.
    const POINT other = GridUserView::FillPoint(t.grid->CellRect(2, t.grid->FirstDataRow()));
    {
        // The block ends this Screen, releasing its DC, before the focus moves and the grid
        // repaints.
        Screen s(t.Hwnd());
        EXPECT_EQ(s.at(other.x, other.y), GridUserView::FocusTint());
    }
    SetFocus(t.form->Handle()); // away from the editor: the grid has lost the focus
    Pump(5);
    Screen s(t.Hwnd());
    // Same pixel, now expected in the tint for a grid without the focus.
    EXPECT_EQ(s.at(other.x, other.y), GridUserView::GreyTint());
}

// A Ctrl+click sort waits for the Ctrl release or the grid's loss of the
// focus; the editor opened meanwhile hears both for the grid.
void SortPendingWithTheEditorOpen(GridUserView& t, void (*then)(GridUserView&)) {
    // The table's last record is made current, and that row is clicked below to open the editor.
    t.AppendRows(3, L"PC");
    t.table.Last();
    t.grid->SetFocus();
    t.Click(1, 0, true); // Ctrl+click on 服务器's title
    // Click leaves Ctrl down, so the sort is still waiting here.
    ASSERT_TRUE(t.grid->SortPending());
    // Clicking the current cell with Ctrl still held opens the editor while the sort is pending.
    t.Click(t.grid->Col(), t.grid->Row(), true);
    ASSERT_TRUE(t.grid->EditorVisible());
    then(t);
    Pump(5);
    EXPECT_FALSE(t.grid->SortPending());
    // Only the index name is checked as a sign that the sort was applied.
    EXPECT_EQ(t.table.IndexName(), L"GridSortIndex");
}

void CtrlReleasedInTheEditorAppliesThePendingSort(GridUserView& t) {
    SortPendingWithTheEditorOpen(t, [](GridUserView&) {
        // The key state is set to up before the WM_KEYUP arrives, so any check of Ctrl's state
        // while handling it finds Ctrl released.
        SetKeyDown(VK_CONTROL, false);
        SendMessageW(GetFocus(), WM_KEYUP, VK_CONTROL, 0xC0000001);
    });
}
void FocusLeavingTheEditorAppliesThePendingSort(GridUserView& t) {
    SortPendingWithTheEditorOpen(t, [](GridUserView& v) { SetFocus(v.form->Handle()); });
}

// --- Moving columns ---

void KeepsField(GridUserView& t, int currentCol, int from, int to, bool byMouse) {
    t.AppendRows(2);
    t.table.First();
    t.grid->SetFocus();
    // currentCol and from/to are grid column numbers; Columns() is indexed one lower, as from - 1
    // and to - 1 show.
    t.grid->SetCol(currentCol);
    const std::wstring field = t.CurrentField();
    const std::wstring moved = t.grid->Columns()[from - 1].FieldName();
    if (byMouse)
        t.DragTitle(from, to);
    else
        t.grid->Columns().Move(from - 1, to - 1);
    ASSERT_EQ(t.grid->Columns()[to - 1].FieldName(), moved) << "the column moved";
    // The current column must still hold the same field, even where that field's position has
    // changed.
    EXPECT_EQ(t.CurrentField(), field);
    // Col is read after the move, so the highlight is looked for where the current field now
    // stands.
    const int shown = t.grid->Col();
    Screen s(t.Hwnd());
    const POINT inCell = GridUserView::FillPoint(t.grid->CellRect(shown, t.grid->FirstDataRow()));
    // The current cell of the current row is expected in the plain highlight colour, not the tint
    // of the other selected cells.
    EXPECT_EQ(s.at(inCell.x, inCell.y), GetSysColor(COLOR_HIGHLIGHT)) << "the highlighted cell";
}

void FirstColumnDraggedPastTheCurrentOne(GridUserView& t) {
    KeepsField(t, 6, 1, 6, true); // 服务器 after 备注, 备注 current
}
void LastColumnDraggedBeforeTheCurrentOne(GridUserView& t) {
    KeepsField(t, 2, 6, 1, true); // 备注 first, 数据库管理系统 current
}
void TheCurrentColumnItselfDragged(GridUserView& t) {
    // The current column is the one moved, so the current field must go with it to its new place.
    KeepsField(t, 1, 1, 4, true);
}
void ColumnMovedByTheProgram(GridUserView& t) {
    KeepsField(t, 3, 1, 5, false);
}

// --- A pressed title ---

void PressedTitleIsPaintedWhole(GridUserView& t) {
    t.AppendRows(2);
    const POINT p = t.Center(2, 0);
    // Only the button-down is sent, so the title stays pressed while its pixels are read.
    t.Send(WM_LBUTTONDOWN, p.x, p.y, MK_LBUTTON);
    ASSERT_TRUE(t.grid->TitlePressed());
    const RECT cell = t.grid->CellRect(2, 0);
    // The rectangle is shrunk by one pixel on each side, leaving out the cell's outer edge.
    const RECT inner{cell.left + 1, cell.top + 1, cell.right - 1, cell.bottom - 1};
    {
        Screen s(t.Hwnd());
        // The strips inside the sunken edge that the shifted caption leaves.
        int left = 0, top = 0;
        // Counts pixels in the inner rectangle's leftmost column that are not kSkyBlue; the loop
        // below does the same along its top row.
        for (int y = inner.top; y < inner.bottom; ++y)
            if (s.at(inner.left, y) != kSkyBlue) ++left;
        for (int x = inner.left; x < inner.right; ++x)
            if (s.at(x, inner.top) != kSkyBlue) ++top;
        EXPECT_EQ(left, 0) << "pixels of another colour down the left strip";
        EXPECT_EQ(top, 0) << "pixels of another colour along the top strip";
    }
    // Ends the press the button-down began, since no button-up was ever sent.
    SendMessageW(t.Hwnd(), WM_CANCELMODE, 0, 0);
}

// --- Control characters ---

void ControlCharactersShowAsBlanksAndAreCopiedAsTheyAre(GridUserView& t) {
    const std::wstring banner = L"Microsoft SQL Server 2022 (RTM)\n\tOct  8 2022\r\x01!";
    // The banner with each control character replaced by one blank: "\n\t" becomes two spaces, and
    // so does "\r\x01".
    const std::wstring blanks = L"Microsoft SQL Server 2022 (RTM)  Oct  8 2022  !";
    // Three rows are appended: the banner, its blanked form, and "-", which is the current row
    // after the last Post.
    for (const std::wstring& text : {banner, blanks, std::wstring(L"-")}) {
        t.table.Append();
        t.table.FieldByName(L"fwq")->SetAsString(L"PC");
        t.table.FieldByName(L"sjkglxt")->SetAsString(text);
        t.table.Post();
    }
    // The third row is current, so the first two are drawn alike but for text.
    const RECT a = t.grid->CellRect(2, 1), b = t.grid->CellRect(2, 2);
    // Equal heights make the two cells line up pixel for pixel in the loop below.
    ASSERT_EQ(a.bottom - a.top, b.bottom - b.top);
    {
        Screen s(t.Hwnd());
        int ink = 0, differences = 0;
        for (int y = 0; y < a.bottom - a.top; ++y)
            for (int x = a.left; x < a.right; ++x) {
                // Ink is counted in the blanked row, so the test cannot pass merely because both
                // cells are empty.
                if (s.at(x, b.top + y) != GetSysColor(COLOR_WINDOW)) ++ink;
                // Any pixel that differs between the banner's cell and the blanked cell counts
                // here.
                if (s.at(x, a.top + y) != s.at(x, b.top + y)) ++differences;
            }
        EXPECT_GT(ink, 200) << "the banner's text is on screen";
        EXPECT_EQ(differences, 0);
    }
    t.table.First();
    // The control characters show as blanks on screen but remain in the stored value.
    EXPECT_EQ(t.table.FieldByName(L"sjkglxt")->AsString(), banner);
    t.grid->SetFocus();
    t.CtrlKey('C');
    // The first data row follows the title line's CRLF as PC, a tab, then the banner in double
    // quotes with every control character unchanged.
    EXPECT_TRUE(Contains(ClipboardText(), L"\r\nPC\t\"" + banner + L"\"\t")) << ClipboardText();
}

// --- Ctrl+A ---

void CtrlAShowsEveryRowSelectedUntilAnotherKey(GridUserView& t) {
    t.AppendRows(3);
    t.table.First();
    t.grid->SetFocus();
    Pump(5);
    const int first = t.grid->FirstDataRow();
    const RECT indicator = t.grid->CellRect(0, first);
    // The glyph's left column, halfway down: inside the arrow whatever its colour.
    const int gx = indicator.right - 1 - 6 - 1;
    // Worked through for an indicator cell from y = 20 to y = 40: (21 + 39 − 11) / 2 + 5 = 24 + 5
    // = 29.
    const int gy = (indicator.top + 1 + indicator.bottom - 1 - 11) / 2 + 5;
    const POINT current = GridUserView::FillPoint(t.grid->CellRect(1, first));
    // "below" is two rows under the current one in column 1, and "beside" is the second row in
    // column 3, so both are selected cells that are not current.
    const POINT below = GridUserView::FillPoint(t.grid->CellRect(1, first + 2));
    const POINT beside = GridUserView::FillPoint(t.grid->CellRect(3, first + 1));
    {
        Screen s(t.Hwnd());
        EXPECT_EQ(s.at(gx, gy), RGB(0, 0, 0)) << "the arrow";
        // Before Ctrl+A, a row that is not current shows only the window colour.
        EXPECT_EQ(s.at(below.x, below.y), GetSysColor(COLOR_WINDOW));
    }
    t.CtrlKey('A');
    ASSERT_TRUE(t.grid->AllSelected());
    {
        Screen s(t.Hwnd());
        EXPECT_EQ(s.at(gx, gy), RGB(255, 255, 255)) << "the whole-table glyph";
        // The current cell keeps the plain highlight, while every other cell takes FocusTint.
        EXPECT_EQ(s.at(current.x, current.y), GetSysColor(COLOR_HIGHLIGHT));
        EXPECT_EQ(s.at(below.x, below.y), GridUserView::FocusTint());
        EXPECT_EQ(s.at(beside.x, beside.y), GridUserView::FocusTint());
    }
    t.CtrlKey('C'); // copying keeps the selection
    EXPECT_TRUE(t.grid->AllSelected());
    t.Key(VK_UP); // nothing to move to, but a key all the same
    EXPECT_FALSE(t.grid->AllSelected());
    // This Screen lives to the end of the function, after the last key has been handled.
    Screen s(t.Hwnd());
    EXPECT_EQ(s.at(gx, gy), RGB(0, 0, 0));
    EXPECT_EQ(s.at(below.x, below.y), GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(s.at(beside.x, beside.y), GetSysColor(COLOR_WINDOW));
}

// Each name becomes a test name through the lambda below, so names must be unique and made only of
// letters, digits and underscores, as gtest requires.
const Case kCases[] = {
    {"EditorHiddenWhenTableEmptied", TableEmptied},
    {"EditorHiddenWhenTableClosed", TableClosed},
    {"EditorHiddenWhenTableReopened", TableReopened},
    {"EditorHiddenWhenTableRefilled", TableRefilledAsADetectionRunDoes},
    {"EditorHiddenWhenCursorMovedInsideTheWindow", CursorMovedByTheProgramInsideTheWindow},
    {"EditorHiddenWhenCurrentRecordRewritten", CurrentRecordRewritten},
    {"RowHighlightedWhileEditorFocused", CurrentRowStaysHighlightedWhileTheEditorHasTheFocus},
    {"CtrlReleaseInEditorSorts", CtrlReleasedInTheEditorAppliesThePendingSort},
    {"FocusLeavingEditorSorts", FocusLeavingTheEditorAppliesThePendingSort},
    {"ColumnDraggedPastCurrentKeepsField", FirstColumnDraggedPastTheCurrentOne},
    {"ColumnDraggedBeforeCurrentKeepsField", LastColumnDraggedBeforeTheCurrentOne},
    {"CurrentColumnDraggedKeepsField", TheCurrentColumnItselfDragged},
    {"ColumnMovedByProgramKeepsField", ColumnMovedByTheProgram},
    {"PressedTitlePaintedWhole", PressedTitleIsPaintedWhole},
    {"ControlCharactersShowAsBlanks", ControlCharactersShowAsBlanksAndAreCopiedAsTheyAre},
    {"CtrlAShowsSelectionUntilAnotherKey", CtrlAShowsEveryRowSelectedUntilAnotherKey},
};

INSTANTIATE_TEST_SUITE_P(Grid, GridUserView, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
