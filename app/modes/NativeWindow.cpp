/*
 * Talks to the X server over the toolkit's own connection to size a top-level window and to ask
 * about its state. Each entry point first checks that there is an X11 connection and that the
 * native window exists, and otherwise returns at once. The helpers that query the server wait for
 * the reply, free it themselves and turn a missing one into a fallback value.
 */
#include "app/modes/NativeWindow.h"

#include <QColor>
#include <QGuiApplication>
#include <QRect>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <set>
#include <xcb/xcb.h>

namespace {

xcb_connection_t* connection() {
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 != nullptr ? x11->connection() : nullptr;
}

// An 8-bit channel placed in the bits of its mask.
std::uint32_t channel(int value, std::uint32_t mask) {
    // A mask of 0 would give a shift of 32 below, which is undefined for a 32-bit value.
    if (mask == 0)
        return 0;
    // The mask's lowest set bit gives the position, its count of bits the precision. For the mask
    // 0xF800, shift is 11 and bits is 5: 255 becomes 255 >> 3 = 31, then 31 << 11 = 0xF800. The
    // min keeps the right shift from going negative for masks wider than 8 bits.
    const int shift = std::countr_zero(mask);
    const int bits = std::popcount(mask);
    return (std::uint32_t(value) >> (8 - std::min(bits, 8)) << shift) & mask;
}

// The pixel value of a colour in the window's visual (true colour: 24 bits, or 16 on a 16-bit
// screen), or nothing for a visual of another class.
std::optional<std::uint32_t> pixelOf(xcb_connection_t* x, xcb_window_t window, QColor colour) {
    xcb_get_window_attributes_reply_t* attributes =
        xcb_get_window_attributes_reply(x, xcb_get_window_attributes(x, window), nullptr);
    if (attributes == nullptr)
        return std::nullopt;
    const xcb_visualid_t id = attributes->visual;
    std::free(attributes);
    for (auto screens = xcb_setup_roots_iterator(xcb_get_setup(x)); screens.rem;
         xcb_screen_next(&screens)) {
        for (auto depths = xcb_screen_allowed_depths_iterator(screens.data); depths.rem;
             xcb_depth_next(&depths)) {
            for (auto visuals = xcb_depth_visuals_iterator(depths.data); visuals.rem;
                 xcb_visualtype_next(&visuals)) {
                const xcb_visualtype_t& visual = *visuals.data;
                if (visual.visual_id != id)
                    continue;
                if (visual._class != XCB_VISUAL_CLASS_TRUE_COLOR)
                    return std::nullopt;
                return channel(colour.red(), visual.red_mask) |
                       channel(colour.green(), visual.green_mask) |
                       channel(colour.blue(), visual.blue_mask);
            }
        }
    }
    return std::nullopt;
}

// The child of the root that holds the window: the window itself, or the frame a window manager
// put around it.
xcb_window_t rootChildOf(xcb_connection_t* x, xcb_window_t window) {
    // Climbs a parent at a time until the root is next: stacking order holds only among siblings,
    // so windows of different programs compare only at that level. If a query fails, the last
    // window reached is returned.
    for (;;) {
        xcb_query_tree_reply_t* tree = xcb_query_tree_reply(x, xcb_query_tree(x, window), nullptr);
        if (tree == nullptr)
            return window;
        const xcb_window_t parent = tree->parent;
        const xcb_window_t root = tree->root;
        std::free(tree);
        if (parent == root || parent == XCB_NONE)
            return window;
        window = parent;
    }
}

// The position is relative to the parent, so two results compare only for windows with the same
// parent. A failed query gives an empty rectangle, which intersects nothing.
QRect geometryOf(xcb_connection_t* x, xcb_window_t window) {
    xcb_get_geometry_reply_t* geometry =
        xcb_get_geometry_reply(x, xcb_get_geometry(x, window), nullptr);
    if (geometry == nullptr)
        return {};
    const QRect rect(geometry->x, geometry->y, geometry->width, geometry->height);
    std::free(geometry);
    return rect;
}

bool viewable(xcb_connection_t* x, xcb_window_t window) {
    xcb_get_window_attributes_reply_t* attributes =
        xcb_get_window_attributes_reply(x, xcb_get_window_attributes(x, window), nullptr);
    const bool mapped = attributes != nullptr && attributes->map_state == XCB_MAP_STATE_VIEWABLE &&
                        attributes->_class == XCB_WINDOW_CLASS_INPUT_OUTPUT;
    std::free(attributes);
    return mapped;
}

} // namespace

namespace NativeWindow {

void coverScreenExactly(QWidget& window, QColor around) {
    xcb_connection_t* x = connection();
    // winId() would create a native window where there is none yet, hence the test of the created
    // state.
    if (x == nullptr || QGuiApplication::screens().size() != 1 ||
        !window.testAttribute(Qt::WA_WState_Created))
        return;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(x)).data;
    if (screen == nullptr)
        return;
    const auto id = xcb_window_t(window.winId());
    // The toolkit paints only the device pixels its logical size rounds to: the server fills the
    // rest of the screen's last row or column in the colour around the design.
    if (const auto pixel = pixelOf(x, id, around)) {
        // Setting the background pixel alone leaves the screen as it is; the clear paints it. A
        // width and height of 0 reach to the window's far edges.
        xcb_change_window_attributes(x, id, XCB_CW_BACK_PIXEL, &*pixel);
        xcb_clear_area(x, 0, id, 0, 0, 0, 0);
    }
    // The values must stand in the order of the mask's bits: x, y, width, height.
    const std::uint32_t geometry[] = {0, 0, screen->width_in_pixels, screen->height_in_pixels};
    xcb_configure_window(x, id,
                         XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH |
                             XCB_CONFIG_WINDOW_HEIGHT,
                         geometry);
    xcb_flush(x);
}

bool destroyedFromOutside(const QWidget& window) {
    xcb_connection_t* x = connection();
    if (x == nullptr || !window.testAttribute(Qt::WA_WState_Created))
        return false;
    // Only the server's bad-window error counts as destroyed; a query that fails in another way
    // gives false.
    const auto cookie = xcb_get_window_attributes(x, xcb_window_t(window.winId()));
    xcb_generic_error_t* error = nullptr;
    xcb_get_window_attributes_reply_t* reply = xcb_get_window_attributes_reply(x, cookie, &error);
    const bool gone = error != nullptr && error->error_code == XCB_WINDOW;
    std::free(reply);
    std::free(error);
    return gone;
}

bool coveredByAnotherProgram(const QWidget& window) {
    xcb_connection_t* x = connection();
    if (x == nullptr || !window.testAttribute(Qt::WA_WState_Created))
        return false;
    // The program's own windows do not count as cover. They are kept as children of the root,
    // frames included, to match the ids in the loop below.
    std::set<xcb_window_t> ours;
    for (const QWindow* own : QGuiApplication::topLevelWindows()) {
        if (own->isVisible() && own->handle() != nullptr)
            ours.insert(rootChildOf(x, xcb_window_t(own->winId())));
    }
    const xcb_window_t mine = rootChildOf(x, xcb_window_t(window.winId()));
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(x)).data;
    xcb_query_tree_reply_t* tree =
        xcb_query_tree_reply(x, xcb_query_tree(x, screen->root), nullptr);
    if (tree == nullptr)
        return false;
    const xcb_window_t* children = xcb_query_tree_children(tree);
    const int count = xcb_query_tree_children_length(tree);
    const QRect place = geometryOf(x, mine);
    bool above = false;
    bool covered = false;
    // The root's children come from the bottom of the stack to its top.
    for (int i = 0; i < count && !covered; ++i) {
        // What comes before mine lies beneath it. With the children A, mine, one of ours, B, only
        // B is tested, and it must be viewable and overlap place.
        if (children[i] == mine)
            above = true;
        else if (above && !ours.count(children[i]) && viewable(x, children[i]))
            covered = geometryOf(x, children[i]).intersects(place);
    }
    std::free(tree);
    return covered;
}

} // namespace NativeWindow
