// Asks an X client to close a window as a window manager does: a WM_PROTOCOLS client message
// with WM_DELETE_WINDOW and the server's present time, sent to the client's window.
//   wm_delete WINDOW-ID
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Interns the name, creating the atom if the server lacks it; a failed reply gives XCB_ATOM_NONE,
// and the reply is released with free.
xcb_atom_t Atom(xcb_connection_t *C, const char *Name) {
    xcb_intern_atom_reply_t *r =
        xcb_intern_atom_reply(C, xcb_intern_atom(C, 0, uint16_t(std::strlen(Name)), Name), nullptr);
    const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(r);
    return a;
}

// The server's time, from the property change of a window of our own.
xcb_timestamp_t ServerTime(xcb_connection_t *C, xcb_screen_t *S, xcb_atom_t Prop) {
    const xcb_window_t w = xcb_generate_id(C);
    const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(C, XCB_COPY_FROM_PARENT, w, S->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &mask);
    // A zero-length replace still counts as a change, so the server answers with a PropertyNotify
    // carrying its time; the 1×1 input-only window is never mapped.
    xcb_change_property(C, XCB_PROP_MODE_REPLACE, w, Prop, XCB_ATOM_STRING, 8, 0, nullptr);
    xcb_flush(C);
    xcb_timestamp_t t = XCB_CURRENT_TIME;
    // Other events are dropped. If the connection fails, xcb_wait_for_event returns null and the
    // time stays XCB_CURRENT_TIME.
    while (xcb_generic_event_t *e = xcb_wait_for_event(C)) {
        // 0x7f masks off the bit that marks a sent event.
        const bool found = (e->response_type & 0x7f) == XCB_PROPERTY_NOTIFY;
        if (found) t = reinterpret_cast<xcb_property_notify_event_t *>(e)->time;
        std::free(e);
        if (found) break;
    }
    xcb_destroy_window(C, w);
    return t;
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: wm_delete WINDOW-ID\n");
        return 2;
    }
    char *end = nullptr;
    // Base 0 takes decimal, 0x-prefixed hex or octal ids.
    const unsigned long id = std::strtoul(argv[1], &end, 0);
    // Rejects trailing characters, zero and ids wider than 32 bits.
    if (!end || *end != '\0' || id == 0 || id > 0xFFFFFFFFul) {
        std::fprintf(stderr, "wm_delete: not a window id: %s\n", argv[1]);
        return 2;
    }
    int screenNo = 0;
    xcb_connection_t *c = xcb_connect(nullptr, &screenNo);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "wm_delete: no X display\n");
        xcb_disconnect(c);
        return 3;
    }
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
    // Steps to the screen that the display name chose.
    for (int i = 0; i < screenNo && it.rem; ++i)
        xcb_screen_next(&it);
    xcb_client_message_event_t m;
    std::memset(&m, 0, sizeof m);
    m.response_type = XCB_CLIENT_MESSAGE;
    m.format = 32;
    m.window = xcb_window_t(id);
    m.type = Atom(c, "WM_PROTOCOLS");
    m.data.data32[0] = Atom(c, "WM_DELETE_WINDOW");
    m.data.data32[1] = ServerTime(c, it.data, Atom(c, "_WM_DELETE_TIME"));
    xcb_void_cookie_t ck =
        xcb_send_event_checked(c, 0, m.window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&m));
    xcb_generic_error_t *err = xcb_request_check(c, ck);
    const int status = err ? 1 : 0;
    if (err) std::fprintf(stderr, "wm_delete: window %s is gone\n", argv[1]);
    std::free(err);
    xcb_disconnect(c);
    return status;
}
