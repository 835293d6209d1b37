// Makes the test X server look like a user's desktop: several monitors on its one screen and a
// panel (a dock window with a strut) across the top, as a desktop environment would set them up.
//   x11desk [--monitor WxH+X+Y]... [--panel HEIGHT]
// The first monitor is the primary one. The X server forgets monitors and the window manager
// the panel when their client disconnects, so this program stays connected: it prints "ready"
// once the window manager publishes the smaller work area, then waits until it is ended.
#include <xcb/randr.h>
#include <xcb/xcb.h>
#include <xcb/xcbext.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Monitor {
    int w = 0, h = 0, x = 0, y = 0;
};

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "x11desk: %s\n", what);
    std::exit(1);
}

xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
    xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
    if (r == nullptr) Fail("intern atom");
    const xcb_atom_t a = r->atom;
    std::free(r);
    return a;
}

void CheckRequest(xcb_connection_t* c, xcb_void_cookie_t cookie, const char* what) {
    if (xcb_generic_error_t* e = xcb_request_check(c, cookie)) {
        std::fprintf(stderr, "x11desk: %s failed (error %d, value %u)\n", what, e->error_code,
                     e->resource_id);
        std::exit(1);
    }
}

void AddMonitors(xcb_connection_t* c, const xcb_screen_t* screen, const std::vector<Monitor>& monitors) {
    xcb_randr_get_screen_resources_current_reply_t* res = xcb_randr_get_screen_resources_current_reply(
        c, xcb_randr_get_screen_resources_current(c, screen->root), nullptr);
    if (res == nullptr) Fail("no RandR screen resources");
    // The server's own monitor follows its output; handing that output to the first monitor
    // replaces it, so only the monitors made here are left.
    const int outputs = xcb_randr_get_screen_resources_current_outputs_length(res);
    const xcb_randr_output_t firstOutput =
        outputs > 0 ? xcb_randr_get_screen_resources_current_outputs(res)[0] : 0;
    std::free(res);
    const xcb_query_extension_reply_t* randr = xcb_get_extension_data(c, &xcb_randr_id);
    if (randr == nullptr || !randr->present) Fail("no RandR");
    std::free(xcb_randr_query_version_reply(c, xcb_randr_query_version(c, 1, 6), nullptr));
    for (size_t i = 0; i < monitors.size(); ++i) {
        const Monitor& m = monitors[i];
        // Sent as a whole request: the library's own wrapper asserts on a record with no outputs.
        const uint16_t nOutput = (i == 0 && firstOutput != 0) ? 1 : 0;
        std::vector<uint32_t> request(2 + sizeof(xcb_randr_monitor_info_t) / 4 + nOutput, 0);
        auto* head = reinterpret_cast<xcb_randr_set_monitor_request_t*>(request.data());
        head->major_opcode = randr->major_opcode;
        head->minor_opcode = XCB_RANDR_SET_MONITOR;
        head->length = static_cast<uint16_t>(request.size());
        head->window = screen->root;
        auto* info = reinterpret_cast<xcb_randr_monitor_info_t*>(request.data() + 2);
        info->name = Atom(c, ("TEST-" + std::to_string(i)).c_str());
        info->primary = i == 0 ? 1 : 0;
        info->automatic = 0;
        info->nOutput = nOutput;
        info->x = static_cast<int16_t>(m.x);
        info->y = static_cast<int16_t>(m.y);
        info->width = static_cast<uint16_t>(m.w);
        info->height = static_cast<uint16_t>(m.h);
        info->width_in_millimeters = static_cast<uint32_t>(m.w * 254 / 960);
        info->height_in_millimeters = static_cast<uint32_t>(m.h * 254 / 960);
        if (nOutput != 0) request.back() = firstOutput;
        // Two entries before the request are the library's own scratch space.
        iovec parts[3] = {};
        parts[2].iov_base = request.data();
        parts[2].iov_len = request.size() * 4;
        xcb_protocol_request_t what = {1, &xcb_randr_id, XCB_RANDR_SET_MONITOR, 1};
        const xcb_void_cookie_t cookie = {
            xcb_send_request(c, XCB_REQUEST_CHECKED | XCB_REQUEST_RAW, parts + 2, &what)};
        CheckRequest(c, cookie, "RRSetMonitor");
    }
}

xcb_window_t MakePanel(xcb_connection_t* c, const xcb_screen_t* screen, int height) {
    const xcb_window_t w = xcb_generate_id(c);
    const uint32_t values[] = {screen->black_pixel};
    xcb_create_window(c, XCB_COPY_FROM_PARENT, w, screen->root, 0, 0, screen->width_in_pixels,
                      static_cast<uint16_t>(height), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                      XCB_CW_BACK_PIXEL, values);
    const xcb_atom_t dock = Atom(c, "_NET_WM_WINDOW_TYPE_DOCK");
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, Atom(c, "_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM, 32, 1,
                        &dock);
    // left, right, top, bottom, then the start and end of each: the top strut spans the screen.
    const uint32_t strut[12] = {0,
                                0,
                                static_cast<uint32_t>(height),
                                0,
                                0,
                                0,
                                0,
                                0,
                                0,
                                static_cast<uint32_t>(screen->width_in_pixels - 1),
                                0,
                                0};
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, Atom(c, "_NET_WM_STRUT_PARTIAL"), XCB_ATOM_CARDINAL, 32,
                        12, strut);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, Atom(c, "_NET_WM_STRUT"), XCB_ATOM_CARDINAL, 32, 4,
                        strut);
    // WM_NORMAL_HINTS with the user's position, so the window manager leaves it at the top.
    uint32_t hints[18] = {1 | 4};
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, 32, 18,
                        hints);
    return w;
}

bool Managed(xcb_connection_t* c, const xcb_screen_t* screen, xcb_atom_t clientList, xcb_window_t w) {
    xcb_get_property_reply_t* r = xcb_get_property_reply(
        c, xcb_get_property(c, 0, screen->root, clientList, XCB_ATOM_WINDOW, 0, 1024), nullptr);
    bool found = false;
    if (r != nullptr) {
        const auto* ids = static_cast<const xcb_window_t*>(xcb_get_property_value(r));
        for (int i = 0; i < xcb_get_property_value_length(r) / 4; ++i) found = found || ids[i] == w;
    }
    std::free(r);
    return found;
}

// The top of the first work area that the window manager publishes; -1 while there is none.
int WorkAreaTop(xcb_connection_t* c, const xcb_screen_t* screen, xcb_atom_t workArea) {
    xcb_get_property_reply_t* r = xcb_get_property_reply(
        c, xcb_get_property(c, 0, screen->root, workArea, XCB_ATOM_CARDINAL, 0, 4), nullptr);
    int top = -1;
    if (r != nullptr && xcb_get_property_value_length(r) >= 16)
        top = static_cast<int>(static_cast<const uint32_t*>(xcb_get_property_value(r))[1]);
    std::free(r);
    return top;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<Monitor> monitors;
    int panel = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--monitor" && i + 1 < argc) {
            Monitor m;
            if (std::sscanf(argv[++i], "%dx%d+%d+%d", &m.w, &m.h, &m.x, &m.y) != 4) Fail("bad --monitor");
            monitors.push_back(m);
        } else if (arg == "--panel" && i + 1 < argc) {
            panel = std::atoi(argv[++i]);
        } else {
            Fail("usage: x11desk [--monitor WxH+X+Y]... [--panel HEIGHT]");
        }
    }
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) Fail("no X display");
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    if (!monitors.empty()) AddMonitors(c, screen, monitors);
    if (panel > 0) {
        const xcb_window_t w = MakePanel(c, screen, panel);
        const xcb_atom_t workArea = Atom(c, "_NET_WORKAREA");
        const xcb_atom_t clientList = Atom(c, "_NET_CLIENT_LIST");
        // A window manager that has only just started may drop a map request it got before it
        // was ready: the panel is mapped again until it is managed.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        auto remap = std::chrono::steady_clock::now();
        while (!Managed(c, screen, clientList, w) || WorkAreaTop(c, screen, workArea) != panel) {
            const auto now = std::chrono::steady_clock::now();
            if (now > deadline) Fail("the window manager ignored the panel");
            if (now >= remap && !Managed(c, screen, clientList, w)) {
                xcb_unmap_window(c, w);
                xcb_map_window(c, w);
                xcb_flush(c);
                remap = now + std::chrono::milliseconds(500);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    xcb_flush(c);
    std::printf("ready\n");
    std::fflush(stdout);
    // Events are only drained; the connection ends when the process does.
    while (xcb_generic_event_t* e = xcb_wait_for_event(c)) std::free(e);
    xcb_disconnect(c);
    return 0;
}
