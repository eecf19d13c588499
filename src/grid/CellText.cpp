/*
 * Draws one cell's text into a device context that already has its font and colours selected.
 * WriteCellText first turns control characters into blanks and then takes one of three paths. When
 * the device cannot show the background colour exactly, the text is drawn on a shared off-screen
 * bitmap and copied in. Word-wrapped cells go to DrawTextW. Single-line cells are measured, cut
 * with an ellipsis when needed, placed by alignment and layout, and written with ExtTextOutW
 * clipped to the cell.
 */
#include "grid/CellText.h"

#include "platform/GdiHandles.h"

#include <algorithm>

namespace grid {

namespace {

// One off-screen bitmap for all grids, for fills the device cannot show
// exactly; it only ever grows.
struct SharedTextBitmap {
    platform::Bitmap bitmap;
    int width = 0, height = 0;
};
SharedTextBitmap& TextBitmap() {
    static SharedTextBitmap shared;
    return shared;
}

UINT FormatFlags(const TCellText& c) {
    UINT flags = DT_NOPREFIX;
    switch (c.Alignment) {
    case TAlignment::taLeftJustify:
        flags |= DT_LEFT;
        break;
    case TAlignment::taRightJustify:
        flags |= DT_RIGHT;
        break;
    case TAlignment::taCenter:
        flags |= DT_CENTER;
        break;
    }
    flags |= c.WordWrap ? DT_WORDBREAK : DT_SINGLELINE;
    if (c.EndEllipsis) flags |= DT_END_ELLIPSIS;
    return flags;
}

void FillWith(HDC dc, const RECT& r, COLORREF color) {
    platform::Brush brush(CreateSolidBrush(color));
    FillRect(dc, &r, brush.get());
}

void WriteOffScreen(HDC dc, const TCellText& c, const std::wstring& text) {
    const int w = c.Rect.right - c.Rect.left, h = c.Rect.bottom - c.Rect.top;
    if (w <= 0 || h <= 0) return;
    SharedTextBitmap& shared = TextBitmap();
    // The bitmap is made again only when it is missing or too small in either direction, keeping
    // the larger of the old and new sizes; 100x20 followed by a request for 80x30 gives 100x30.
    if (!shared.bitmap || shared.width < w || shared.height < h) {
        shared.width = std::max(shared.width, w);
        shared.height = std::max(shared.height, h);
        shared.bitmap.reset(CreateCompatibleBitmap(dc, shared.width, shared.height));
    }
    platform::MemoryDC mem(dc);
    platform::SelectGuard selBmp(mem.get(), shared.bitmap.get());
    // The target's font and text colour are copied so the text looks the same off screen; the
    // bitmap is filled with the target's background colour.
    platform::SelectGuard selFont(mem.get(), GetCurrentObject(dc, OBJ_FONT));
    SetTextColor(mem.get(), GetTextColor(dc));
    SetBkMode(mem.get(), TRANSPARENT);
    RECT r{0, 0, w, h};
    FillWith(mem.get(), r, GetBkColor(dc));
    // The margins apply on the left and the right inside the bitmap, and the whole cell area is
    // then copied from the origin of the bitmap.
    RECT t{c.Dx, c.Dy, w - c.Dx, h};
    DrawTextW(mem.get(), text.c_str(), static_cast<int>(text.size()), &t, FormatFlags(c));
    BitBlt(dc, c.Rect.left, c.Rect.top, w, h, mem.get(), 0, 0, SRCCOPY);
}

// Line breaks and tabs (a server's version banner has both) and every other
// control character would come out as box glyphs: each shows as one blank.
std::wstring Printable(const std::wstring& text) {
    std::wstring shown = text;
    for (wchar_t& ch : shown)
        if (ch < L' ') ch = L' ';
    return shown;
}

} // namespace

void WriteCellText(HDC dc, const TCellText& c, const std::wstring& rawText, bool boldOrItalic) {
    const std::wstring text = Printable(rawText);
    const COLORREF back = GetBkColor(dc);
    // GetNearestColor returns a different colour when the device would map or dither the
    // background, and that sends the text off screen.
    if (GetNearestColor(dc, back) != back) {
        WriteOffScreen(dc, c, text);
        return;
    }
    const RECT& r = c.Rect;
    if (c.WordWrap) {
        if (c.Fill) FillWith(dc, r, back);
        const int oldMode = SetBkMode(dc, TRANSPARENT);
        RECT t{r.left + c.Dx, r.top + c.Dy, r.right - c.Dx, r.bottom};
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &t, FormatFlags(c));
        SetBkMode(dc, oldMode);
        return;
    }

    std::wstring shown = text;
    auto measure = [&](const std::wstring& s) {
        if (boldOrItalic && c.Alignment != TAlignment::taLeftJustify) {
            RECT m{0, 0, 0, 0};
            DrawTextW(dc, s.c_str(), static_cast<int>(s.size()), &m,
                      DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
            return SIZE{m.right - m.left, m.bottom - m.top};
        }
        SIZE size{};
        GetTextExtentPoint32W(dc, s.c_str(), static_cast<int>(s.size()), &size);
        return size;
    };
    SIZE size = measure(shown);
    // Characters are dropped one at a time until the text plus "..." fits in the width less Dx;
    // when nothing fits, only "..." is left.
    if (c.EndEllipsis && size.cx > r.right - r.left - c.Dx) {
        while (!shown.empty()) {
            shown.pop_back();
            size = measure(shown + L"...");
            if (size.cx <= r.right - r.left - c.Dx) break;
        }
        shown += L"...";
        size = measure(shown);
    }
    // An empty text is given zero height for the vertical placement below.
    if (shown.empty()) size.cy = 0;

    const int width = r.right - r.left, height = r.bottom - r.top;
    int x = r.left + c.Dx;
    if (c.Alignment == TAlignment::taRightJustify)
        x = r.right - size.cx - 3;
    else if (c.Alignment == TAlignment::taCenter)
        x = width > 0 ? r.left + width / 2 - size.cx / 2 : 0;
    int y = r.top + c.Dy;
    // Bottom or centre layout applies only when the text is shorter than the height left under Dy,
    // and taller text stays at the top margin. With top 0, bottom 20, a height of 14 and centre
    // layout, y = (0+20-14)/2 = 3.
    if (c.Layout != TTextLayout::tlTop && size.cy < height - c.Dy)
        y = c.Layout == TTextLayout::tlCenter ? (r.top + r.bottom - size.cy) / 2
                                              : r.bottom - size.cy;

    const UINT options = ETO_CLIPPED | (c.Fill ? ETO_OPAQUE : 0u);
    const int oldMode = SetBkMode(dc, c.Fill ? OPAQUE : TRANSPARENT);
    // Clipping to the cell rectangle keeps text that is too long inside the cell; with Fill,
    // ETO_OPAQUE paints the whole rectangle in the background colour.
    ExtTextOutW(dc, x, y, options, &r, shown.c_str(), static_cast<UINT>(shown.size()), nullptr);
    SetBkMode(dc, oldMode);
}

} // namespace grid
