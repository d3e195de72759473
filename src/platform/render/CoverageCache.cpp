#include "platform/render/CoverageCache.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <unordered_map>

namespace platform {

namespace {

constexpr std::int32_t ONE = 256;  // cairo's fixed point: 24.8

std::int32_t floorDiv(std::int32_t v) {
    return v >= 0 ? v / ONE : -((-v + ONE - 1) / ONE);
}

std::int32_t ceilDiv(std::int32_t v) {
    return -floorDiv(-v);
}

bool sameMatrix(const cairo_matrix_t& a, const cairo_matrix_t& b) {
    return a.xx == b.xx && a.yx == b.yx && a.xy == b.xy && a.yy == b.yy && a.x0 == b.x0 && a.y0 == b.y0;
}

// Restores the context's transform on every way out of CoverageCache::fill.
class MatrixScope {
public:
    explicit MatrixScope(cairo_t* cr) : _cr(cr) { cairo_get_matrix(cr, &_matrix); }
    ~MatrixScope() { cairo_set_matrix(_cr, &_matrix); }
    MatrixScope(const MatrixScope&) = delete;
    MatrixScope& operator=(const MatrixScope&) = delete;
    const cairo_matrix_t& matrix() const { return _matrix; }

private:
    cairo_t* _cr;
    cairo_matrix_t _matrix;
};

// The current path in fixed-point device coordinates, relative to a whole-pixel origin one pixel
// beyond its points, with the size of the mask that holds it: the key of an entry.
struct FixedPath {
    // The fill rule, the element types, -1, then the points of the elements in order.
    std::vector<std::int32_t> key;
    std::int32_t originX = 0, originY = 0;
    int width = 0, height = 0;

    // False where the path is not made of exact fixed-point values (a device transform in between).
    bool read(cairo_t* cr) {
        cairo_path_t* path = cairo_copy_path(cr);
        bool ok = path->status == CAIRO_STATUS_SUCCESS && path->num_data > 0;
        std::vector<std::int32_t> points;
        key.clear();
        key.push_back(cairo_get_fill_rule(cr));
        for (int i = 0; ok && i < path->num_data; i += path->data[i].header.length) {
            const cairo_path_data_t* data = &path->data[i];
            key.push_back(data->header.type);
            for (int p = 1; ok && p < data->header.length; ++p) {
                for (double v : {data[p].point.x, data[p].point.y}) {
                    double scaled = v * ONE;
                    ok = std::abs(scaled) < double(1 << 30) && scaled == std::floor(scaled);
                    points.push_back(std::int32_t(scaled));
                }
            }
        }
        cairo_path_destroy(path);
        if (!ok || points.empty())
            return false;
        std::int32_t l = points[0], r = points[0], t = points[1], b = points[1];
        for (std::size_t p = 0; p < points.size(); p += 2) {
            l = std::min(l, points[p]);
            r = std::max(r, points[p]);
            t = std::min(t, points[p + 1]);
            b = std::max(b, points[p + 1]);
        }
        // A pixel beyond the points on every side: the curves' computed extents may stray past their
        // control points by a rounding.
        originX = floorDiv(l) - 1;
        originY = floorDiv(t) - 1;
        width = ceilDiv(r) + 1 - originX;
        height = ceilDiv(b) + 1 - originY;
        key.push_back(-1);
        for (std::size_t p = 0; p < points.size(); p += 2) {
            key.push_back(points[p] - originX * ONE);
            key.push_back(points[p + 1] - originY * ONE);
        }
        return true;
    }

    std::uint64_t hash() const {
        std::uint64_t h = 1469598103934665603ull;
        for (std::int32_t v : key)
            h = (h ^ std::uint32_t(v)) * 1099511628211ull;
        return h;
    }

    // The path drawn again at the mask's origin: the same fixed-point values, whole pixels apart.
    void append(cairo_t* cr) const {
        std::size_t types = 1;
        std::size_t at = 1;
        while (key[at] != -1)
            ++at;
        ++at;
        auto next = [&](double* out) {
            out[0] = double(key[at]) / ONE;
            out[1] = double(key[at + 1]) / ONE;
            at += 2;
        };
        for (; key[types] != -1; ++types) {
            double a[2], b[2], c[2];
            switch (cairo_path_data_type_t(key[types])) {
                case CAIRO_PATH_MOVE_TO:
                    next(a);
                    cairo_move_to(cr, a[0], a[1]);
                    break;
                case CAIRO_PATH_LINE_TO:
                    next(a);
                    cairo_line_to(cr, a[0], a[1]);
                    break;
                case CAIRO_PATH_CURVE_TO:
                    next(a);
                    next(b);
                    next(c);
                    cairo_curve_to(cr, a[0], a[1], b[0], b[1], c[0], c[1]);
                    break;
                case CAIRO_PATH_CLOSE_PATH:
                    cairo_close_path(cr);
                    break;
            }
        }
    }
};

// Whether the clip is one whole-pixel rectangle that holds the mask's area.
bool clipHolds(cairo_t* cr, const FixedPath& path) {
    cairo_rectangle_list_t* list = cairo_copy_clip_rectangle_list(cr);
    bool holds = list->status == CAIRO_STATUS_SUCCESS && list->num_rectangles == 1;
    if (holds) {
        const cairo_rectangle_t& r = list->rectangles[0];
        holds = r.x == std::floor(r.x) && r.y == std::floor(r.y) && r.width == std::floor(r.width) &&
                r.height == std::floor(r.height) && r.x <= path.originX && r.y <= path.originY &&
                r.x + r.width >= path.originX + path.width && r.y + r.height >= path.originY + path.height;
    }
    cairo_rectangle_list_destroy(list);
    return holds;
}

// Whether cairo_fill on this context composites its source through the plain coverage of the path,
// and the source's colour.
bool plainSolidFill(cairo_t* cr, double rgba[4]) {
    if (cairo_get_operator(cr) != CAIRO_OPERATOR_OVER || cairo_get_antialias(cr) != CAIRO_ANTIALIAS_DEFAULT ||
        cairo_get_tolerance(cr) != 0.1)
        return false;
    cairo_pattern_t* source = cairo_get_source(cr);
    if (cairo_pattern_get_type(source) != CAIRO_PATTERN_TYPE_SOLID ||
        cairo_pattern_get_rgba(source, &rgba[0], &rgba[1], &rgba[2], &rgba[3]) != CAIRO_STATUS_SUCCESS ||
        !(rgba[3] > 0))
        return false;
    cairo_surface_t* target = cairo_get_group_target(cr);
    if (cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE ||
        cairo_image_surface_get_format(target) != CAIRO_FORMAT_ARGB32)
        return false;
    double x, y, sx, sy;
    cairo_surface_get_device_offset(target, &x, &y);
    cairo_surface_get_device_scale(target, &sx, &sy);
    return x == 0 && y == 0 && sx == 1 && sy == 1;
}

// The colour of a solid source as the fill writes it, premultiplied 0xAARRGGBB, learnt from cairo
// itself. An opaque colour (cairo rounds the alpha to 8 bits for that choice) is interpolated into
// the target by cairo's own span code, which rounds its products from 0x7F, not pixman's 0x80.
struct SourcePixel {
    double rgba[4] = {-1, -1, -1, -1};
    std::uint32_t pixel = 0;
    bool opaque = false;

    void learn(cairo_t* cr, const double color[4]) {
        if (std::equal(color, color + 4, rgba))
            return;
        std::copy(color, color + 4, rgba);
        cairo_surface_t* probe = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
        cairo_t* probeCairo = cairo_create(probe);
        cairo_set_source(probeCairo, cairo_get_source(cr));
        cairo_set_operator(probeCairo, CAIRO_OPERATOR_SOURCE);
        cairo_paint(probeCairo);
        cairo_destroy(probeCairo);
        cairo_surface_flush(probe);
        pixel = *reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(probe));
        cairo_surface_destroy(probe);
        opaque = pixel >> 24 == 0xFF;
    }

    static std::uint32_t mulPairs(std::uint32_t pairs, std::uint32_t by, std::uint32_t half) {
        std::uint32_t t = (pairs & 0x00FF00FF) * by + half;
        return ((t + ((t >> 8) & 0x00FF00FF)) >> 8) & 0x00FF00FF;
    }
    static std::uint32_t addPairs(std::uint32_t a, std::uint32_t b) {
        std::uint32_t t = a + b;
        t |= 0x01000100 - ((t >> 8) & 0x00FF00FF);
        return t & 0x00FF00FF;
    }
    // Each channel of `c` times `by`, over 255, rounded from `half`.
    static std::uint32_t mul(std::uint32_t c, std::uint32_t by, std::uint32_t half) {
        return mulPairs(c, by, half) | mulPairs(c >> 8, by, half) << 8;
    }
    // Each channel of `a` plus that of `b`, saturated.
    static std::uint32_t add(std::uint32_t a, std::uint32_t b) {
        constexpr std::uint32_t PAIRS = 0x00FF00FF;
        return addPairs(a & PAIRS, b & PAIRS) | addPairs((a >> 8) & PAIRS, (b >> 8) & PAIRS) << 8;
    }

    // The opaque colour interpolated into `n` pixels by their coverage, as cairo's spans do; returns
    // the coverage that follows.
    const std::uint8_t* blend(std::uint32_t* d, const std::uint8_t* coverage, int n) const {
        constexpr std::uint32_t HALF = 0x007F007F;
        for (int i = 0; i < n; ++i) {
            const std::uint32_t a = coverage[i];
            if (a == 0xFF)
                d[i] = pixel;
            else if (a)
                d[i] = add(mul(pixel, a, HALF), mul(d[i], 0xFF - a, HALF));
        }
        return coverage + n;
    }
};

// What all caches share: the counts, the budget and the masks being drawn and composited (the least
// recently used list is Slot's).
struct Shared {
    std::mutex mutex;
    CoverageCache::Stats stats;
    std::size_t budget = CoverageCache::DEFAULT_BUDGET;
    std::vector<std::uint8_t> scratch;  // a kept mask unpacked for compositing
    // Where missed coverage is drawn: an A8 surface of the largest mask kept, made at the first miss.
    cairo_surface_t* maskSurface = nullptr;
    cairo_t* maskCairo = nullptr;
};

Shared& shared() {
    static Shared* instance = new Shared;  // outlives every drawing destroyed at exit
    return *instance;
}

}  // namespace

// One kept coverage: rows of the mask, each as its first and last covered column with the run of
// full coverage between them kept as its two ends, so that a circle costs little more than its edges.
struct CoverageCache::Entry {
    Slot* slot = nullptr;
    std::uint64_t hash = 0;
    std::vector<std::int32_t> key;
    int width = 0, height = 0;
    // Per row: left, fullFrom, fullTo, right (columns, one byte each), then the coverage of
    // [left, fullFrom) and of [fullTo, right).
    std::vector<std::uint8_t> rows;
    std::size_t size = 0;
    Entry* newer = nullptr;
    Entry* older = nullptr;

    // The coverage alone, drawn by cairo filling the path opaquely into an empty A8 mask.
    void render(const FixedPath& path, cairo_fill_rule_t rule) {
        Shared& s = shared();
        if (!s.maskCairo) {
            s.maskSurface = cairo_image_surface_create(CAIRO_FORMAT_A8, CoverageCache::MAX_SIDE + 2,
                                                       CoverageCache::MAX_SIDE + 2);
            s.maskCairo = cairo_create(s.maskSurface);
        }
        std::uint8_t* data = cairo_image_surface_get_data(s.maskSurface);
        const int stride = cairo_image_surface_get_stride(s.maskSurface);
        cairo_surface_flush(s.maskSurface);
        for (int y = 0; y < height; ++y)
            std::memset(data + std::ptrdiff_t(y) * stride, 0, std::size_t(width));
        cairo_surface_mark_dirty_rectangle(s.maskSurface, 0, 0, width, height);
        cairo_new_path(s.maskCairo);
        cairo_set_fill_rule(s.maskCairo, rule);
        path.append(s.maskCairo);
        cairo_fill(s.maskCairo);
        cairo_surface_flush(s.maskSurface);
        encode(data, stride);
    }

    void encode(const std::uint8_t* mask, int stride) {
        rows.reserve(std::size_t(height) * 8);
        for (int y = 0; y < height; ++y) {
            const std::uint8_t* row = mask + std::ptrdiff_t(y) * stride;
            int left = 0, right = width;
            while (left < width && row[left] == 0)
                ++left;
            while (right > left && row[right - 1] == 0)
                --right;
            int fullFrom = left;
            while (fullFrom < right && row[fullFrom] != 0xFF)
                ++fullFrom;
            int fullTo = fullFrom;
            while (fullTo < right && row[fullTo] == 0xFF)
                ++fullTo;
            if (fullFrom == right)
                fullFrom = fullTo = right;
            for (int v : {left, fullFrom, fullTo, right})
                rows.push_back(std::uint8_t(v));
            rows.insert(rows.end(), row + left, row + fullFrom);
            rows.insert(rows.end(), row + fullTo, row + right);
        }
        rows.shrink_to_fit();
        size = sizeof(Entry) + rows.capacity() + 64;  // and the map's node and bucket
    }

    // Composites the colour through the kept coverage into the target with the mask at (x, y), as
    // cairo's fill does: an opaque colour interpolated by cairo's own span code, here; any other by
    // pixman's OVER through the mask, which cairo_mask reaches as the fill does.
    void composite(cairo_t* cr, int x, int y, const SourcePixel& color) const {
        if (color.opaque) {
            interpolate(cairo_get_group_target(cr), x, y, color);
            return;
        }
        Shared& s = shared();
        const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_A8, width);
        if (s.scratch.size() < std::size_t(stride) * std::size_t(height))
            s.scratch.resize(std::size_t(stride) * std::size_t(height));
        unpack(s.scratch.data(), stride);
        cairo_surface_t* mask =
            cairo_image_surface_create_for_data(s.scratch.data(), CAIRO_FORMAT_A8, width, height, stride);
        cairo_pattern_t* pattern = cairo_pattern_create_for_surface(mask);
        cairo_pattern_set_filter(pattern, CAIRO_FILTER_NEAREST);
        cairo_matrix_t at;
        cairo_matrix_init_translate(&at, -x, -y);
        cairo_pattern_set_matrix(pattern, &at);
        cairo_mask(cr, pattern);
        cairo_pattern_destroy(pattern);
        cairo_surface_destroy(mask);
    }

    void interpolate(cairo_surface_t* target, int x, int y, const SourcePixel& color) const {
        cairo_surface_flush(target);
        std::uint8_t* data = cairo_image_surface_get_data(target);
        const int stride = cairo_image_surface_get_stride(target);
        const std::uint8_t* from = rows.data();
        for (int row = 0; row < height; ++row) {
            auto* line = reinterpret_cast<std::uint32_t*>(data + std::ptrdiff_t(y + row) * stride) + x;
            const std::uint8_t* r = from;
            from += 4;
            from = color.blend(line + r[0], from, r[1] - r[0]);
            std::fill(line + r[1], line + r[2], color.pixel);
            from = color.blend(line + r[2], from, r[3] - r[2]);
        }
        cairo_surface_mark_dirty_rectangle(target, x, y, width, height);
    }

    void unpack(std::uint8_t* mask, int stride) const {
        const std::uint8_t* from = rows.data();
        for (int y = 0; y < height; ++y) {
            std::uint8_t* row = mask + std::ptrdiff_t(y) * stride;
            const std::uint8_t* r = from;
            from += 4;
            std::memset(row, 0, std::size_t(stride));
            std::memcpy(row + r[0], from, std::size_t(r[1] - r[0]));
            from += r[1] - r[0];
            std::memset(row + r[1], 0xFF, std::size_t(r[2] - r[1]));
            std::memcpy(row + r[2], from, std::size_t(r[3] - r[2]));
            from += r[3] - r[2];
        }
    }
};

// One item of the drawing: where it was drawn in the last frame that drew it, and its entries.
struct CoverageCache::Slot {
    std::uint64_t frame = 0;
    cairo_matrix_t matrix{};
    bool moving = false;
    SourcePixel color;
    std::unordered_map<std::uint64_t, std::unique_ptr<Entry>> entries;

    static Entry*& newest() {
        static Entry* entry = nullptr;
        return entry;
    }
    static Entry*& oldest() {
        static Entry* entry = nullptr;
        return entry;
    }

    static void unlink(Entry* e) {
        (e->newer ? e->newer->older : newest()) = e->older;
        (e->older ? e->older->newer : oldest()) = e->newer;
        e->newer = e->older = nullptr;
    }
    static void pushNewest(Entry* e) {
        e->older = newest();
        e->newer = nullptr;
        if (newest())
            newest()->newer = e;
        newest() = e;
        if (!oldest())
            oldest() = e;
    }
    // Under the shared lock.
    static void evictDownTo(std::size_t budget) {
        Shared& s = shared();
        while (s.stats.bytes > budget && oldest()) {
            Entry* e = oldest();
            unlink(e);
            s.stats.bytes -= e->size;
            e->slot->entries.erase(e->hash);
        }
    }
    void dropAll() {
        Shared& s = shared();
        std::lock_guard<std::mutex> lock(s.mutex);
        for (auto& [hash, e] : entries) {
            unlink(e.get());
            s.stats.bytes -= e->size;
        }
        entries.clear();
    }
    ~Slot() { dropAll(); }
};

CoverageCache::CoverageCache() = default;
CoverageCache::~CoverageCache() = default;
CoverageCache::CoverageCache(const CoverageCache&) {}
CoverageCache& CoverageCache::operator=(const CoverageCache& other) {
    if (this != &other)
        clear();
    return *this;
}

void CoverageCache::clear() {
    _slots.clear();
}

CoverageCache::Slot& CoverageCache::slot(std::size_t item) {
    if (_slots.size() <= item)
        _slots.resize(item + 1);
    if (!_slots[item])
        _slots[item] = std::make_unique<Slot>();
    return *_slots[item];
}

CoverageCache::Stats CoverageCache::stats() {
    Shared& s = shared();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.stats;
}

void CoverageCache::resetStats() {
    Shared& s = shared();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.stats.hits = s.stats.misses = 0;
    s.stats.peakBytes = s.stats.bytes;
}

void CoverageCache::setBudget(std::size_t bytes) {
    Shared& s = shared();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.budget = bytes;
    Slot::evictDownTo(bytes);
}

bool CoverageCache::fill(void* cairo, std::size_t item, std::uint64_t frame) {
    auto* cr = static_cast<cairo_t*>(cairo);
    double rgba[4];
    if (frame == 0 || !plainSolidFill(cr, rgba))
        return false;
    MatrixScope scope(cr);
    Slot& here = slot(item);
    // An item moves when it is drawn in a new frame elsewhere than in the last frame that drew it.
    if (here.frame != frame) {
        here.moving = here.frame != 0 && !sameMatrix(scope.matrix(), here.matrix);
        here.frame = frame;
        here.matrix = scope.matrix();
    }
    if (!here.moving)
        return false;
    cairo_identity_matrix(cr);
    FixedPath path;
    if (!path.read(cr) || path.width > MAX_SIDE || path.height > MAX_SIDE || !clipHolds(cr, path))
        return false;

    Shared& s = shared();
    std::lock_guard<std::mutex> lock(s.mutex);
    const std::uint64_t hash = path.hash();
    auto found = here.entries.find(hash);
    Entry* entry =
        found != here.entries.end() && found->second->key == path.key ? found->second.get() : nullptr;
    std::unique_ptr<Entry> unkept;  // a miss too large for the budget, drawn once
    if (entry) {
        ++s.stats.hits;
        Slot::unlink(entry);
        Slot::pushNewest(entry);
    } else {
        ++s.stats.misses;
        if (found != here.entries.end()) {
            Slot::unlink(found->second.get());
            s.stats.bytes -= found->second->size;
            here.entries.erase(found);
        }
        auto made = std::make_unique<Entry>();
        made->slot = &here;
        made->hash = hash;
        made->width = path.width;
        made->height = path.height;
        made->render(path, cairo_get_fill_rule(cr));
        made->key = std::move(path.key);
        made->size += made->key.capacity() * sizeof(std::int32_t);
        entry = made.get();
        if (made->size <= s.budget) {
            s.stats.bytes += made->size;
            Slot::pushNewest(entry);
            here.entries.emplace(hash, std::move(made));
            Slot::evictDownTo(s.budget);
            s.stats.peakBytes = std::max(s.stats.peakBytes, s.stats.bytes);
        } else {
            unkept = std::move(made);
        }
    }
    here.color.learn(cr, rgba);
    entry->composite(cr, path.originX, path.originY, here.color);
    cairo_new_path(cr);
    return true;
}

}  // namespace platform
