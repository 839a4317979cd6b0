// moviegen <outdir>: writes the demo movies (MPEG-1, 25 frames a second) into <outdir>.
// Every picture is computed from its frame number alone and the encoder is bit-exact, so
// every run writes the same bytes.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/movieenc/movieenc.h"

namespace {

constexpr int kFramesPerSecond = 25;
constexpr double kPi = 3.14159265358979323846;

struct MgColour {
    double r, g, b;
};

struct MgPicture {
    int iWidth;
    int iHeight;
    std::vector<uint8_t> aRgb;

    void Set(int x, int y, MgColour c)
    {
        if (x < 0 || y < 0 || x >= iWidth || y >= iHeight)
            return;
        uint8_t* p = &aRgb[((size_t)y * iWidth + x) * 3];
        p[0] = (uint8_t)std::lround(std::fmin(255.0, std::fmax(0.0, c.r)));
        p[1] = (uint8_t)std::lround(std::fmin(255.0, std::fmax(0.0, c.g)));
        p[2] = (uint8_t)std::lround(std::fmin(255.0, std::fmax(0.0, c.b)));
    }
    MgColour Get(int x, int y) const
    {
        const uint8_t* p = &aRgb[((size_t)y * iWidth + x) * 3];
        return {(double)p[0], (double)p[1], (double)p[2]};
    }
    void Fill(MgColour c)
    {
        for (int y = 0; y < iHeight; ++y)
            for (int x = 0; x < iWidth; ++x)
                Set(x, y, c);
    }
    // A filled rectangle, clipped.
    void Rect(double x0, double y0, double x1, double y1, MgColour c)
    {
        for (int y = (int)std::floor(y0); y < (int)std::ceil(y1); ++y)
            for (int x = (int)std::floor(x0); x < (int)std::ceil(x1); ++x)
                Set(x, y, c);
    }
    // A filled disc with a soft edge one pixel wide.
    void Disc(double cx, double cy, double radius, MgColour c)
    {
        for (int y = (int)(cy - radius - 2); y <= (int)(cy + radius + 2); ++y)
            for (int x = (int)(cx - radius - 2); x <= (int)(cx + radius + 2); ++x) {
                if (x < 0 || y < 0 || x >= iWidth || y >= iHeight)
                    continue;
                const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
                const double a = std::fmin(1.0, std::fmax(0.0, radius - d + 0.5));
                if (a <= 0.0)
                    continue;
                const MgColour o = Get(x, y);
                Set(x, y, {o.r + (c.r - o.r) * a, o.g + (c.g - o.g) * a, o.b + (c.b - o.b) * a});
            }
    }
};

MgColour Mix(MgColour a, MgColour b, double t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// A lit cricket ball at (cx, cy) seen from the front, spun by fAngle radians about the
// vertical axis, with its seam as a great circle tilted by fTilt.
void DrawBall(MgPicture& pic, double cx, double cy, double radius, double fAngle, double fTilt,
              MgColour leather, MgColour seam)
{
    const double lx = -0.45, ly = -0.55, lz = 0.70;  // light from the upper left, towards the viewer
    for (int y = (int)(cy - radius - 1); y <= (int)(cy + radius + 1); ++y)
        for (int x = (int)(cx - radius - 1); x <= (int)(cx + radius + 1); ++x) {
            const double nx = (x + 0.5 - cx) / radius;
            const double ny = (y + 0.5 - cy) / radius;
            const double r2 = nx * nx + ny * ny;
            if (r2 > 1.0)
                continue;
            const double nz = std::sqrt(1.0 - r2);
            // The point in the ball's own frame: undo the spin, then the seam's tilt.
            const double bx = nx * std::cos(fAngle) - nz * std::sin(fAngle);
            const double bz = nx * std::sin(fAngle) + nz * std::cos(fAngle);
            const double sy = ny * std::cos(fTilt) - bz * std::sin(fTilt);
            (void)bx;
            const bool bSeam = std::fabs(sy) < 0.06;
            const bool bStitch = std::fabs(std::fabs(sy) - 0.11) < 0.025;
            MgColour c = bSeam ? seam : (bStitch ? Mix(leather, seam, 0.6) : leather);
            const double diffuse = std::fmax(0.0, nx * lx + ny * ly + nz * lz);
            const double shade = 0.35 + 0.65 * diffuse;
            const double fHighlight = std::pow(std::fmax(0.0, diffuse), 24.0) * 90.0;
            c = {c.r * shade + fHighlight, c.g * shade + fHighlight, c.b * shade + fHighlight};
            const double edge = std::fmin(1.0, (1.0 - std::sqrt(r2)) * radius);
            pic.Set(x, y, Mix(pic.Get(x, y), c, edge));
        }
}

// The publisher's card: a white ball with a red seam turning on a deep-blue field.
void DrawPublisher(MgPicture& pic, int iFrame, int iFrames)
{
    const MgColour field = {20, 40, 120};
    for (int y = 0; y < pic.iHeight; ++y) {
        // A gentle vignette keeps the field from looking flat.
        const double v = 1.0 - 0.25 * std::pow(std::fabs(y - pic.iHeight / 2.0) / (pic.iHeight / 2.0), 2.0);
        for (int x = 0; x < pic.iWidth; ++x)
            pic.Set(x, y, {field.r * v, field.g * v, field.b * v});
    }
    const double t = (double)iFrame / iFrames;
    const double fade = std::fmin(1.0, std::fmin(t * 6.0, (1.0 - t) * 6.0 + 0.2));
    MgPicture ball = pic;
    DrawBall(ball, pic.iWidth / 2.0, pic.iHeight / 2.0, pic.iWidth * 0.22, t * 2.0 * kPi, 0.9,
             {235, 235, 228}, {200, 20, 25});
    for (size_t i = 0; i < pic.aRgb.size(); ++i)
        pic.aRgb[i] = (uint8_t)std::lround(pic.aRgb[i] + (ball.aRgb[i] - pic.aRgb[i]) * fade);
}

// A cricket ground seen from behind the bowler: outfield stripes, the pitch narrowing towards
// the far stumps, and a red ball bowled down it.
void DrawGround(MgPicture& pic, double fStumpTilt)
{
    const double horizon = pic.iHeight * 0.30;
    for (int y = 0; y < pic.iHeight; ++y)
        for (int x = 0; x < pic.iWidth; ++x) {
            if (y < horizon) {
                pic.Set(x, y, Mix({110, 160, 220}, {190, 215, 240}, y / horizon));
                continue;
            }
            const double depth = (y - horizon) / (pic.iHeight - horizon);  // 0 far, 1 near
            const bool bStripe = ((int)std::floor(std::log(depth + 0.02) * 7.0)) & 1;
            pic.Set(x, y, bStripe ? MgColour{58, 128, 50} : MgColour{70, 146, 60});
        }
    // The pitch: a trapezoid from the far stumps to the bottom edge.
    const double cx = pic.iWidth / 2.0;
    for (int y = (int)horizon + 8; y < pic.iHeight; ++y) {
        const double depth = (y - horizon) / (pic.iHeight - horizon);
        const double half = 8.0 + depth * pic.iWidth * 0.22;
        pic.Rect(cx - half, y, cx + half, y + 1, Mix({196, 178, 120}, {178, 160, 104}, depth));
        if (std::fabs(depth - 0.82) < 0.004)
            pic.Rect(cx - half, y, cx + half, y + 1, {245, 245, 240});  // the near crease
    }
    // The far stumps: three cream posts and two bails; a hit leans them back.
    const double base = horizon + 14.0;
    const double height = pic.iHeight * 0.07;
    for (int i = -1; i <= 1; ++i) {
        const double sx = cx + i * 4.0;
        for (int k = 0; k < (int)height; ++k) {
            const double lean = fStumpTilt * (k / height) * (i + 2) * 2.0;
            pic.Rect(sx - 1 + lean, base - k, sx + 1 + lean, base - k + 1, {236, 226, 196});
        }
    }
    const double bailLift = fStumpTilt * 30.0;
    pic.Rect(cx - 5, base - height - 2 - bailLift, cx, base - height - bailLift, {236, 226, 196});
    pic.Rect(cx, base - height - 2 - bailLift * 1.3, cx + 5, base - height - bailLift * 1.3, {236, 226, 196});
}

// The intro: two deliveries of four seconds, each bowled into the stumps.
void DrawIntro(MgPicture& pic, int iFrame, int iFrames)
{
    const int iDelivery = kFramesPerSecond * 4;
    const double t = (double)(iFrame % iDelivery) / kFramesPerSecond;  // seconds into the delivery
    const double kFlight = 2.0;
    const double hit = t > kFlight ? std::fmin(1.0, (t - kFlight) * 2.0) : 0.0;
    DrawGround(pic, hit);
    if (t <= kFlight) {
        const double horizon = pic.iHeight * 0.30;
        const double u = t / kFlight;  // 0 at release, 1 at the stumps
        const double depth = 1.0 - u;  // near to far
        const double groundY = horizon + 14.0 + depth * depth * (pic.iHeight - horizon - 14.0) * 0.95;
        // One bounce two-thirds of the way down; the ball rises again towards the stumps.
        const double arc = u < 0.66 ? std::sin(u / 0.66 * kPi * 0.5 + kPi * 0.5) : std::sin((u - 0.66) / 0.34 * kPi) * 0.25;
        const double y = groundY - arc * pic.iHeight * 0.18 * depth - 3.0;
        const double radius = 3.0 + depth * pic.iWidth * 0.035;
        DrawBall(pic, pic.iWidth / 2.0 + (1.0 - u) * 14.0, y, radius, t * 9.0, 0.2, {170, 24, 28}, {240, 232, 210});
    }
    (void)iFrames;
}

// The promotion: the ground behind a swinging band of colour and a ball that bounces across.
void DrawPromo(MgPicture& pic, int iFrame, int iFrames)
{
    DrawGround(pic, 0.0);
    const double t = (double)iFrame / kFramesPerSecond;
    const double bandY = pic.iHeight * (0.62 + 0.08 * std::sin(t * 1.7));
    pic.Rect(0, bandY, pic.iWidth, bandY + pic.iHeight * 0.14, {20, 40, 120});
    pic.Rect(0, bandY + 3, pic.iWidth, bandY + 5, {230, 190, 40});
    const double x = std::fmod(t * pic.iWidth * 0.35, pic.iWidth + 40.0) - 20.0;
    const double y = pic.iHeight * 0.55 - std::fabs(std::sin(t * 3.0)) * pic.iHeight * 0.25;
    DrawBall(pic, x, y, pic.iWidth * 0.06, t * 6.0, 0.3, {170, 24, 28}, {240, 232, 210});
    (void)iFrames;
}

// The menus' background: mown stripes drifting by one whole stripe pair over the clip, so
// the last frame runs on into the first.
void DrawGrass(MgPicture& pic, int iFrame, int iFrames)
{
    const double period = pic.iWidth / 4.0;
    const double shift = period * iFrame / iFrames;
    for (int y = 0; y < pic.iHeight; ++y)
        for (int x = 0; x < pic.iWidth; ++x) {
            const double phase = (x + y * 0.5 + shift) / period * 2.0 * kPi;
            const double s = 0.5 + 0.5 * std::sin(phase);
            const double grain = ((x * 7 + y * 13) % 5) * 1.2;
            MgColour c = Mix({52, 118, 44}, {74, 150, 62}, s * s * (3.0 - 2.0 * s));
            pic.Set(x, y, {c.r + grain, c.g + grain, c.b + grain});
        }
}

// One seven-segment digit with its top-left corner at (x, y), made of lamps.
void DrawDigit(MgPicture& pic, double x, double y, double size, int iDigit, MgColour on)
{
    static const uint8_t kSegments[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};
    const uint8_t bits = kSegments[iDigit % 10];
    const double w = size * 0.6, h = size, k = size * 0.12;
    const double seg[7][4] = {
        {x, y, x + w, y + k},                      // top
        {x + w - k, y, x + w, y + h / 2},          // upper right
        {x + w - k, y + h / 2, x + w, y + h},      // lower right
        {x, y + h - k, x + w, y + h},              // bottom
        {x, y + h / 2, x + k, y + h},              // lower left
        {x, y, x + k, y + h / 2},                  // upper left
        {x, y + h / 2 - k / 2, x + w, y + h / 2 + k / 2},  // middle
    };
    for (int i = 0; i < 7; ++i)
        pic.Rect(seg[i][0], seg[i][1], seg[i][2], seg[i][3], (bits >> i) & 1 ? on : MgColour{30, 30, 26});
}

// The stadium screens: a scoreboard whose runs tick up, with a light chasing along its frame.
void DrawScoreboard(MgPicture& pic, int iFrame, int iFrames)
{
    pic.Fill({12, 14, 16});
    const double w = pic.iWidth, h = pic.iHeight;
    pic.Rect(8, 8, w - 8, 12, {60, 60, 60});
    pic.Rect(8, h - 12, w - 8, h - 8, {60, 60, 60});
    const int iRuns = 120 + iFrame / 10;
    const int iWickets = 3 + (iFrame >= iFrames / 2 ? 1 : 0);
    const MgColour amber = {250, 190, 40};
    const double size = h * 0.22;
    for (int i = 0; i < 3; ++i) {
        const int digit = (iRuns / (i == 0 ? 100 : (i == 1 ? 10 : 1))) % 10;
        DrawDigit(pic, w * 0.06 + i * size * 0.8, h * 0.2, size, digit, amber);
    }
    pic.Rect(w * 0.06 + 3 * size * 0.8, h * 0.2 + size * 0.45, w * 0.06 + 3 * size * 0.8 + size * 0.3,
             h * 0.2 + size * 0.55, amber);
    DrawDigit(pic, w * 0.06 + 3.6 * size * 0.8, h * 0.2, size, iWickets, {240, 60, 40});
    // Overs bar and a chasing light.
    const double fill = (double)iFrame / iFrames;
    pic.Rect(w * 0.12, h * 0.70, w * 0.12 + (w * 0.76) * fill, h * 0.76, {40, 160, 220});
    const double chase = std::fmod(iFrame * 6.0, 2.0 * (w - 24));
    const double cx = chase < w - 24 ? 12 + chase : 12 + 2.0 * (w - 24) - chase;
    pic.Disc(cx, 10, 4, {255, 255, 220});
    pic.Disc(w - cx, h - 10, 4, {255, 255, 220});
}

// A short sting: a ball rolls in from the left over the blue field and a ring opens around it.
void DrawSting(MgPicture& pic, int iFrame, int iFrames)
{
    pic.Fill({20, 40, 120});
    const double t = (double)iFrame / iFrames;
    const double cx = pic.iWidth * (0.1 + 0.4 * std::fmin(1.0, t * 2.0));
    const double cy = pic.iHeight / 2.0;
    const double ring = pic.iWidth * 0.15 + std::fmax(0.0, t - 0.5) * pic.iWidth * 0.6;
    pic.Disc(cx, cy, ring + 3, {230, 190, 40});
    pic.Disc(cx, cy, ring, {20, 40, 120});
    DrawBall(pic, cx, cy, pic.iWidth * 0.12, t * 10.0, 0.3, {235, 235, 228}, {200, 20, 25});
}

struct MgMovie {
    const char* pszName;
    int iWidth;
    int iHeight;
    int iSeconds;
    int iContainer;
    int iQuantiser;
    void (*pfnDraw)(MgPicture& pic, int iFrame, int iFrames);
};

const MgMovie kMovies[] = {
    {"quillarypc.mpg", 512, 512, 3, PLATMOVIE_PROGRAM_STREAM, 3, DrawPublisher},
    {"inpc.mpg", 512, 512, 8, PLATMOVIE_PROGRAM_STREAM, 4, DrawIntro},
    {"mkpc.mpg", 256, 256, 6, PLATMOVIE_PROGRAM_STREAM, 3, DrawPromo},
    {"bg1000.m1v", 256, 256, 4, PLATMOVIE_ELEMENTARY, 3, DrawGrass},
    {"vidscreen.m1v", 256, 256, 4, PLATMOVIE_ELEMENTARY, 3, DrawScoreboard},
    {"osperinpc.m1v", 256, 256, 2, PLATMOVIE_ELEMENTARY, 3, DrawSting},
};

bool WriteMovie(const MgMovie& sMovie, const std::string& sDir)
{
    S_PlatMovieEncoder* psEncoder = PlatMovieEncoderCreate(sMovie.iWidth, sMovie.iHeight, kFramesPerSecond,
                                                           sMovie.iQuantiser, sMovie.iContainer);
    if (psEncoder == NULL)
        return false;
    const int iFrames = sMovie.iSeconds * kFramesPerSecond;
    MgPicture pic = {sMovie.iWidth, sMovie.iHeight, std::vector<uint8_t>((size_t)sMovie.iWidth * sMovie.iHeight * 3)};
    for (int i = 0; i < iFrames; ++i) {
        sMovie.pfnDraw(pic, i, iFrames);
        if (!PlatMovieEncoderAddFrame(psEncoder, pic.aRgb.data(), sMovie.iWidth * 3)) {
            uint8_t* pDiscard = NULL;
            size_t uDiscard = 0;
            PlatMovieEncoderFinish(psEncoder, &pDiscard, &uDiscard);
            free(pDiscard);
            return false;
        }
    }
    uint8_t* pData = NULL;
    size_t uSize = 0;
    if (!PlatMovieEncoderFinish(psEncoder, &pData, &uSize))
        return false;
    const std::string sPath = sDir + "/" + sMovie.pszName;
    FILE* pFile = fopen(sPath.c_str(), "wb");
    bool bOk = pFile != NULL && fwrite(pData, 1, uSize, pFile) == uSize;
    if (pFile != NULL && fclose(pFile) != 0)
        bOk = false;
    free(pData);
    return bOk;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: moviegen <outdir>\n");
        return 2;
    }
    for (const MgMovie& sMovie : kMovies) {
        if (!WriteMovie(sMovie, argv[1])) {
            fprintf(stderr, "moviegen: %s failed\n", sMovie.pszName);
            return 1;
        }
    }
    return 0;
}
