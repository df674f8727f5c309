// Another program holding Ctrl+Alt+Space on the X display, the tests'
// stand-in for one that got there first:
//   keyholder plain|numlock|capslock|all
// grabs the key with no lock on, with Num Lock (Mod2), with Caps Lock, or in
// all four lock states, prints "held" (or "refused" and ends) and keeps it
// until its standard input closes.
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <X11/keysym.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

int main(int argc, char **argv)
{
    const char *mode = argc > 1 ? argv[1] : "plain";
    std::vector<uint16_t> lockStates;
    if (std::strcmp(mode, "plain") == 0)
        lockStates = {0};
    else if (std::strcmp(mode, "numlock") == 0)
        lockStates = {XCB_MOD_MASK_2};
    else if (std::strcmp(mode, "capslock") == 0)
        lockStates = {XCB_MOD_MASK_LOCK};
    else if (std::strcmp(mode, "all") == 0)
        lockStates = {0, XCB_MOD_MASK_2, XCB_MOD_MASK_LOCK, XCB_MOD_MASK_2 | XCB_MOD_MASK_LOCK};
    else
        return 2;

    int screenNumber = 0;
    xcb_connection_t *connection = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(connection))
        return 3;
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screenNumber; ++i)
        xcb_screen_next(&screens);
    const xcb_window_t root = screens.data->root;
    xcb_key_symbols_t *symbols = xcb_key_symbols_alloc(connection);
    xcb_keycode_t *keycodes = xcb_key_symbols_get_keycode(symbols, XK_space);
    if (!keycodes || *keycodes == XCB_NO_SYMBOL)
        return 4;

    bool refused = false;
    for (uint16_t lockState : lockStates) {
        xcb_generic_error_t *error = xcb_request_check(
            connection, xcb_grab_key_checked(connection, 0, root, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | lockState,
                                             keycodes[0], XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
        if (error) {
            refused = true;
            std::free(error);
        }
    }
    std::free(keycodes);
    xcb_key_symbols_free(symbols);
    std::puts(refused ? "refused" : "held");
    std::fflush(stdout);
    if (refused) {
        xcb_disconnect(connection);
        return 1;
    }
    while (std::getchar() != EOF) {
    }
    xcb_disconnect(connection);
    return 0;
}
