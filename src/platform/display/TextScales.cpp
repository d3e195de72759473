#include "platform/display/TextScales.h"

#include <algorithm>

namespace platform {

std::vector<TextScales::Scale>& TextScales::scales() {
    static std::vector<Scale> noted;
    return noted;
}

void TextScales::noteDrawn(cairo_t* cr) {
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    const Scale scale{m.xx, m.yx, m.xy, m.yy};
    std::vector<Scale>& noted = scales();
    if (std::find(noted.begin(), noted.end(), scale) != noted.end())
        return;
    if (noted.size() >= MAX_SCALES)
        release();
    noted.push_back(scale);
}

bool TextScales::releaseIfMixed() {
    if (scales().size() <= 1)
        return false;
    release();
    return true;
}

void TextScales::release() {
    // A face of its own each time, so that none of its fonts is found among those kept from the
    // last release; it has no glyphs, and goes with the last of its fonts.
    cairo_font_face_t* face = cairo_user_font_face_create();
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_matrix_t ctm;
    cairo_matrix_init_identity(&ctm);
    for (int i = 0; i < KEPT_FONTS; ++i) {
        cairo_matrix_t size;
        cairo_matrix_init_scale(&size, 1 + i, 1 + i);
        cairo_scaled_font_destroy(cairo_scaled_font_create(face, &size, &ctm, options));
    }
    cairo_font_options_destroy(options);
    cairo_font_face_destroy(face);
    scales().clear();
}

std::size_t TextScales::scalesNoted() {
    return scales().size();
}

}  // namespace platform
