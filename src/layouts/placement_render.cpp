#include "layouts/placement_render.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

using Int = std::int64_t;

constexpr double kPi = 3.14159265358979323846;
constexpr unsigned char kWhite[3] = {255, 255, 255};
constexpr unsigned char kBlack[3] = {0, 0, 0};

// The source part of the photo: part pixel (u, v) is photo pixel (sx + u, sy + v),
// white where that lies outside the photo.
struct Part
{
    const unsigned char* rgb;
    Int photoW, photoH;
    Int sx, sy;
    Int w, h;

    const unsigned char* Pixel(Int u, Int v) const
    {
        const Int x = sx + u;
        const Int y = sy + v;
        if (x < 0 || y < 0 || x >= photoW || y >= photoH)
            return kWhite;
        return rgb + (y * photoW + x) * 3;
    }
};

// Bilinear sample of the part at (u, v) in pixel-centre coordinates, held to
// the part's own pixels at its edges.
void Sample(const Part& part, double u, double v, unsigned char* out)
{
    const double fu = std::clamp(u, 0.0, static_cast<double>(part.w - 1));
    const double fv = std::clamp(v, 0.0, static_cast<double>(part.h - 1));
    const Int u0 = static_cast<Int>(fu);
    const Int v0 = static_cast<Int>(fv);
    const Int u1 = std::min(u0 + 1, part.w - 1);
    const Int v1 = std::min(v0 + 1, part.h - 1);
    const double a = fu - u0;
    const double b = fv - v0;
    const unsigned char* p00 = part.Pixel(u0, v0);
    const unsigned char* p10 = part.Pixel(u1, v0);
    const unsigned char* p01 = part.Pixel(u0, v1);
    const unsigned char* p11 = part.Pixel(u1, v1);
    for (int c = 0; c < 3; ++c) {
        const double top = p00[c] + (p10[c] - p00[c]) * a;
        const double bottom = p01[c] + (p11[c] - p01[c]) * a;
        out[c] = static_cast<unsigned char>(std::lround(top + (bottom - top) * b));
    }
}

} // namespace

// The unturned case, a row at a time: the part's row v, columns [u0, u1), to
// dst. Whole runs of the photo are copied, white where the part leaves it.
void CopyPartRow(const Part& part, Int v, Int u0, Int u1, unsigned char* dst)
{
    const Int y = part.sy + v;
    Int u = u0;
    if (y >= 0 && y < part.photoH) {
        // Columns of the part inside the photo: [inside0, inside1).
        const Int inside0 = std::clamp<Int>(-part.sx, u0, u1);
        const Int inside1 = std::clamp<Int>(part.photoW - part.sx, inside0, u1);
        for (; u < inside0; ++u, dst += 3)
            std::memcpy(dst, kWhite, 3);
        if (inside1 > inside0) {
            std::memcpy(dst, part.rgb + (y * part.photoW + part.sx + inside0) * 3,
                        static_cast<std::size_t>(inside1 - inside0) * 3);
            dst += (inside1 - inside0) * 3;
            u = inside1;
        }
    }
    for (; u < u1; ++u, dst += 3)
        std::memcpy(dst, kWhite, 3);
}

bool DrawPlacement(wxImage& page, const wxImage& photo, const PhotoPlacement& placement,
                   const StopCheck* stop)
{
    if (!page.IsOk() || !photo.IsOk())
        return true;
    const Part part{photo.GetData(), photo.GetWidth(), photo.GetHeight(),
                    placement.source.x, placement.source.y,
                    placement.source.width, placement.source.height};
    const Int targetW = placement.target.width;
    const Int targetH = placement.target.height;
    if (part.w <= 0 || part.h <= 0 || targetW <= 0 || targetH <= 0)
        return true;

    const Int pageW = page.GetWidth();
    const Int pageH = page.GetHeight();
    const Int tx = placement.target.x;
    const Int ty = placement.target.y;
    const Int x0 = std::max<Int>(tx, 0);
    const Int y0 = std::max<Int>(ty, 0);
    const Int x1 = std::min(tx + targetW, pageW);
    const Int y1 = std::min(ty + targetH, pageH);
    if (x0 >= x1 || y0 >= y1)
        return true;

    const int r = ((placement.rotation % 3600) + 3600) % 3600;
    const bool exact = r % 900 == 0;
    const double angle = r * kPi / 1800.0;
    const double cosA = std::cos(angle);
    const double sinA = std::sin(angle);
    unsigned char* out = page.GetData();

    for (Int py = y0; py < y1; ++py) {
        if ((py - y0) % kStopBandRows == 0 && StopRequested(stop))
            return false;
        const Int Y = py - ty;
        unsigned char* row = out + (py * pageW) * 3;
        if (r == 0) {
            // Target (X, Y) is part (X, Y); a target larger than the part
            // leaves the page as it is beyond it.
            if (Y >= part.h)
                continue;
            const Int u0 = x0 - tx;
            const Int u1 = std::min(x1 - tx, part.w);
            if (u1 > u0)
                CopyPartRow(part, Y, u0, u1, row + x0 * 3);
            continue;
        }
        for (Int px = x0; px < x1; ++px) {
            const Int X = px - tx;
            unsigned char* dst = row + px * 3;
            if (exact) {
                // Target (X, Y) back to the part, turned clockwise by r.
                Int u = X;
                Int v = Y;
                if (r == 900) {
                    u = Y;
                    v = part.h - 1 - X;
                } else if (r == 1800) {
                    u = part.w - 1 - X;
                    v = part.h - 1 - Y;
                } else if (r == 2700) {
                    u = part.w - 1 - Y;
                    v = X;
                }
                if (u < 0 || v < 0 || u >= part.w || v >= part.h)
                    continue; // a target larger than the turned part
                std::memcpy(dst, part.Pixel(u, v), 3);
                continue;
            }
            // Pixel centre relative to the target's centre, turned back.
            const double dx = (X + 0.5) - targetW / 2.0;
            const double dy = (Y + 0.5) - targetH / 2.0;
            const double u = part.w / 2.0 + dx * cosA + dy * sinA;
            const double v = part.h / 2.0 - dx * sinA + dy * cosA;
            if (u < 0 || v < 0 || u >= part.w || v >= part.h) {
                std::memcpy(dst, kBlack, 3);
                continue;
            }
            Sample(part, u - 0.5, v - 0.5, dst);
        }
    }
    return true;
}

void DrawPlacements(wxImage& page, const std::vector<PhotoPlacement>& placements,
                    const std::function<wxImage(const PhotoPlacement&)>& decode,
                    const StopCheck* stop)
{
    wxImage photo;
    const PhotoPlacement* decodedFor = nullptr;
    for (const PhotoPlacement& p : placements) {
        const bool same = decodedFor != nullptr && decodedFor->photo == p.photo
                          && decodedFor->decodeSize == p.decodeSize
                          && decodedFor->decodeRotation == p.decodeRotation;
        if (!same) {
            photo = decode(p);
            decodedFor = &p;
        }
        if (!DrawPlacement(page, photo, p, stop))
            return;
    }
}
