// Asks the X server what the end-to-end scripts need to know about a running program; the
// program needs no help of its own for it:
//   x11_probe windows PID            one line per mapped top-level window of the process:
//                                    id, kind (main, dialog, tooltip, other), x, y, width, height
//   x11_probe ping WINDOW [MS]       exits 0 once the window's owner has answered a ping
//   x11_probe pixels X Y [X Y ...]   prints the screen's colour at each point as RRGGBB
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <poll.h>
#include <string>
#include <string_view>
#include <vector>
#include <xcb/xcb.h>

namespace {

using Clock = std::chrono::steady_clock;

// XCB hands out replies and events as malloc'd blocks that the caller must free. The deleter is a
// function pointer, so an empty Reply has to be made through owned<T>(nullptr).
template <class T> using Reply = std::unique_ptr<T, decltype(&std::free)>;

template <class T> Reply<T> owned(T* reply) {
    return Reply<T>(reply, &std::free);
}

struct Connection {
    xcb_connection_t* connection = nullptr;
    xcb_screen_t* screen = nullptr;

    // xcb_connect returns an object even when it fails, so the error has to be asked for; the
    // process then ends with status 2, as for wrong usage.
    Connection() {
        int screenNumber = 0;
        connection = xcb_connect(nullptr, &screenNumber);
        if (xcb_connection_has_error(connection)) {
            std::fprintf(stderr, "x11_probe: no X display\n");
            std::exit(2);
        }
        xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection));
        // DISPLAY can name a screen too: ":0.1" gives screenNumber 1, and one step reaches that
        // screen.
        for (int i = 0; i < screenNumber; ++i)
            xcb_screen_next(&it);
        screen = it.data;
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() { xcb_disconnect(connection); }

    // With only_if_exists at 0 the server creates a name it does not know yet, so XCB_ATOM_NONE
    // means the request failed.
    xcb_atom_t atom(const char* name) const {
        auto reply = owned(xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 0, std::uint16_t(std::strlen(name)), name),
            nullptr));
        return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    }

    // The 32-bit values of a property, empty when it is not set.
    std::vector<std::uint32_t> cardinals(xcb_window_t window, xcb_atom_t property) const {
        // Reads at most 64 values. A property that is not set comes back with format 0, so the
        // format test covers it along with 8-bit and 16-bit data.
        auto reply = owned(xcb_get_property_reply(
            connection,
            xcb_get_property(connection, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 64),
            nullptr));
        if (!reply || reply->format != 32)
            return {};
        const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
        // The length is in bytes: 8 bytes make 2 values. They are copied before the reply is
        // freed.
        return {values, values + xcb_get_property_value_length(reply.get()) / 4};
    }

    // The next event within the deadline, or nothing.
    Reply<xcb_generic_event_t> waitForEvent(Clock::time_point deadline) const {
        for (;;) {
            // Asked before sleeping: xcb may already have read an event off the socket while
            // waiting for a reply, and poll would then sleep on a quiet socket.
            if (xcb_generic_event_t* event = xcb_poll_for_event(connection))
                return owned(event);
            // A closed connection leaves the socket readable, so without this test poll would
            // return at once and the loop would spin until the deadline.
            if (xcb_connection_has_error(connection))
                return owned<xcb_generic_event_t>(nullptr);
            // Computed anew on each turn, so traffic that yields no event cannot extend the wait.
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            if (left.count() <= 0)
                return owned<xcb_generic_event_t>(nullptr);
            pollfd descriptor{xcb_get_file_descriptor(connection), POLLIN, 0};
            ::poll(&descriptor, 1, int(left.count()));
        }
    }
};

// Base 0 takes window ids in decimal or 0x hex; a leading zero means octal, so "010" is 8. Text
// without a number gives 0.
std::uint32_t parseNumber(const char* text) {
    return std::uint32_t(std::strtoul(text, nullptr, 0));
}

// Looks only at the root's direct children, not at windows nested inside them. Finding no match
// prints nothing and still returns 0; 1 means the window tree could not be read.
int listWindows(const Connection& x, std::uint32_t pid) {
    const xcb_atom_t pidAtom = x.atom("_NET_WM_PID");
    const xcb_atom_t typeAtom = x.atom("_NET_WM_WINDOW_TYPE");
    const xcb_atom_t dialog = x.atom("_NET_WM_WINDOW_TYPE_DIALOG");
    const xcb_atom_t tooltip = x.atom("_NET_WM_WINDOW_TYPE_TOOLTIP");
    const xcb_atom_t normal = x.atom("_NET_WM_WINDOW_TYPE_NORMAL");
    auto tree = owned(
        xcb_query_tree_reply(x.connection, xcb_query_tree(x.connection, x.screen->root), nullptr));
    if (!tree)
        return 1;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
        const xcb_window_t window = children[i];
        auto attributes = owned(xcb_get_window_attributes_reply(
            x.connection, xcb_get_window_attributes(x.connection, window), nullptr));
        // A window can be destroyed after the tree was read; its missing reply skips it and the
        // listing goes on.
        if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE)
            continue;
        const std::vector<std::uint32_t> owner = x.cardinals(window, pidAtom);
        if (owner.empty() || owner[0] != pid)
            continue;
        auto geometry = owned(
            xcb_get_geometry_reply(x.connection, xcb_get_geometry(x.connection, window), nullptr));
        if (!geometry)
            continue;
        const char* kind = "other";
        // Dialog and tooltip override an earlier match, while normal counts only if nothing
        // matched before. DIALOG and NORMAL in either order give "dialog", NORMAL alone "main", no
        // type "other".
        for (const std::uint32_t type : x.cardinals(window, typeAtom)) {
            if (type == dialog)
                kind = "dialog";
            else if (type == tooltip)
                kind = "tooltip";
            else if (type == normal && std::strcmp(kind, "other") == 0)
                kind = "main";
        }
        // The position is relative to the parent, here the root, so it can serve as a base for the
        // pixels command's coordinates.
        std::printf("%u %s %d %d %u %u\n", window, kind, geometry->x, geometry->y, geometry->width,
                    geometry->height);
    }
    return 0;
}

// The owner answers a ping by sending it back to the root window, from its event loop.
int ping(const Connection& x, xcb_window_t window, int milliseconds) {
    // Replies go to the root window for clients that watch its structure or its children's.
    const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    // Must come before the ping, or a quick reply would arrive before anyone listens for it.
    xcb_change_window_attributes(x.connection, x.screen->root, XCB_CW_EVENT_MASK, &mask);
    const xcb_atom_t protocols = x.atom("WM_PROTOCOLS");
    const xcb_atom_t pingAtom = x.atom("_NET_WM_PING");
    // Tells the reply to this ping from one to another ping; the set last bit keeps it from being
    // 0.
    const std::uint32_t stamp = std::uint32_t(Clock::now().time_since_epoch().count()) | 1u;

    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = protocols;
    message.data.data32[0] = pingAtom;
    message.data.data32[1] = stamp;
    message.data.data32[2] = window;
    // With an empty event mask the server delivers to the client that created the window, whatever
    // events it selected.
    xcb_send_event(x.connection, 0, window, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&message));
    // The request has no reply to wait for and waitForEvent does not flush, so the ping could
    // otherwise stay in the buffer.
    xcb_flush(x.connection);

    const auto deadline = Clock::now() + std::chrono::milliseconds(milliseconds);
    while (auto event = x.waitForEvent(deadline)) {
        // The server sets the top bit of events sent by clients: a client message, 33, arrives as
        // 161, and the mask brings back 33.
        if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE)
            continue;
        const auto* reply = reinterpret_cast<const xcb_client_message_event_t*>(event.get());
        if (reply->type == protocols && reply->data.data32[0] == pingAtom &&
            reply->data.data32[1] == stamp)
            return 0;
    }
    return 1;
}

int printPixels(const Connection& x, int count, char** coordinates) {
    if (x.screen->root_depth != 24) {
        std::fprintf(stderr, "x11_probe: the screen must have 24-bit colour\n");
        return 2;
    }
    for (int i = 0; i + 1 < count; i += 2) {
        const auto px = std::int16_t(parseNumber(coordinates[i]));
        const auto py = std::int16_t(parseNumber(coordinates[i + 1]));
        auto image =
            owned(xcb_get_image_reply(x.connection,
                                      xcb_get_image(x.connection, XCB_IMAGE_FORMAT_Z_PIXMAP,
                                                    x.screen->root, px, py, 1, 1, ~0u),
                                      nullptr));
        // A point outside the screen makes the request fail; the colours of earlier points are
        // already printed by then.
        if (!image || xcb_get_image_data_length(image.get()) < 4)
            return 1;
        // 24-bit colour travels as 32-bit pixels, blue first.
        const std::uint8_t* bytes = xcb_get_image_data(image.get());
        // Bytes 20 40 FF 00 print as FF4020.
        std::printf("%02X%02X%02X\n", bytes[2], bytes[1], bytes[0]);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const std::string_view command = argc > 1 ? argv[1] : "";
    const Connection x;
    if (command == "windows" && argc == 3)
        return listWindows(x, parseNumber(argv[2]));
    if (command == "ping" && argc >= 3)
        return ping(x, parseNumber(argv[2]), argc > 3 ? int(parseNumber(argv[3])) : 5000);
    // Program, command and whole pairs make an even argc: one point gives 4, and a lone X is
    // refused.
    if (command == "pixels" && argc >= 4 && argc % 2 == 0)
        return printPixels(x, argc - 2, argv + 2);
    std::fprintf(stderr,
                 "usage: x11_probe windows PID | ping WINDOW [MS] | pixels X Y [X Y ...]\n");
    return 2;
}
