# SPDX-License-Identifier: MIT
"""The checks, each a small named function in one group. A check starts its own copies of
the installed program through run.start() and sees them only from outside."""

import configparser
import glob
import os
import subprocess
import tempfile
import time

import atspi_tree as tree
import xwindows as x
from program import BOX_TITLE, BUTTON_PLACES, BUTTONS, REPLY_SECONDS, START_SECONDS, WINDOW_TITLE
from session import CheckFailed, expect, run_tool, wait_until
from xwindows import Rect

CLIENT_SIZE = (352, 137)
BOXES_OF = {  # what each command shows, box by box; both blanks after "=" belong there
    "Average": ["AvgNum =  20.5", "What an average!"],
    "Kilograms": ["150 lbs =  68.03893 Kg"],
    "Lines": ["No Errors"],
    "Format": ["123-45-6789"],
}
# The Lines command: 172 one-pixel lines at x = 10 + 30 * i twips (15 to the pixel),
# from y = 1000 to y = 2000 twips, in palette entries 0 to 10.
LINE_COLUMNS = [round((10 + 30 * i) / 15) for i in range(1, 173)]
LINE_ROWS = range(67, 134)
DRAWING_BAND = Rect(0, 50, 352, 87)  # below the buttons, to the client area's foot
PALETTE_IN_USE = {
    (0x00, 0x00, 0x00), (0x00, 0x00, 0x80), (0x00, 0x80, 0x00), (0x00, 0x80, 0x80),
    (0x80, 0x00, 0x00), (0x80, 0x00, 0x80), (0x80, 0x80, 0x00), (0xC0, 0xC0, 0xC0),
    (0x80, 0x80, 0x80), (0x00, 0x00, 0xFF), (0x00, 0xFF, 0x00),
}
CLOSE_SECONDS = 5  # "at once", with room for a loaded machine
# How long a close that must not end the program is watched: a close carried out
# wrongly ends it within milliseconds.
REFUSED_CLOSE_SECONDS = 1
# Options Qt itself would read from a command line, and some it would not.
ARGUMENT_SETS = [
    ["-platform", "offscreen"],
    ["-reverse"],
    ["-style", "fusion"],
    ["-style", "windows"],
    ["-qwindowtitle", "Other", "-geometry", "200x90+0+0"],
    ["-display", ":65000"],
    ["--help", "somefile.txt"],
]

GROUPS = {}
# The checks that run under mutter and KWin as well: those that need no window moved or
# resized and no window closed but the focused one (the sessions have no interface for
# either) and that hold there (see README.md).
WITH_MUTTER = ("x11", "wayland", "mutter", "kwin")


def check(group, displays=("x11", "wayland")):
    """Registers the check in the group, to run on the displays named (by session NAME)."""
    def register(function):
        function.displays = displays
        GROUPS.setdefault(group, []).append(function)
        return function
    return register


# --- Shared steps ------------------------------------------------------------------------

def ready(program):
    """Waits until the window has the keyboard and "Average" the focus, as after start-up."""
    program.wait_until_focused(program.window, "the main window")
    wait_until(lambda: program.focused_buttons() == ["Average"], 10,
               "\"Average\" reported focused (focused buttons)")


def relative_button_rects(program):
    """The buttons' places in the window, as the accessibility tree reports them."""
    origin_x, origin_y = program.session.accessible_origin(program)
    return {name: rect.moved(-origin_x, -origin_y) for name, rect in program.button_rects().items()}


def still_shot(run, name):
    """A screenshot with the pointer off the window, so that no button shows a hover: taken
    again until two in a row agree, as a window may redraw a moment after the pointer
    left it (under a compositor, the leave event reaches it later)."""
    width, height = run.session.SCREEN
    run.session.move_pointer(width - 1, height - 1)
    shots = [run.shot(name)]
    wait_until(lambda: shots.append(run.shot(name)) or shots[-1].pixels == shots[-2].pixels,
               10, "the screen to stand still")
    return shots[-1]


def background(shot, client):
    return shot.pixel(client.x + 2, client.y + 2)  # clear of every button and line


def frame_faults(shot, client, place, bg):
    """Where the button drawn at place (client coordinates) is not: its edge must differ
    from the background and the ring just outside it must be background. Only the part
    inside the visible client area is looked at."""
    faults = []
    left, top = place.x, place.y
    right, bottom = place.x + place.width - 1, place.y + place.height - 1
    edge = [(px, top) for px in range(left + 2, right - 1)] + \
           [(px, bottom) for px in range(left + 2, right - 1)] + \
           [(left, py) for py in range(top + 2, bottom - 1)] + \
           [(right, py) for py in range(top + 2, bottom - 1)]
    ring = [(px, top - 1) for px in range(left, right + 1)] + \
           [(px, bottom + 1) for px in range(left, right + 1)] + \
           [(left - 1, py) for py in range(top, bottom + 1)] + \
           [(right + 1, py) for py in range(top, bottom + 1)]
    visible = lambda p: 0 <= p[0] < client.width and 0 <= p[1] < client.height
    at = lambda p: shot.pixel(client.x + p[0], client.y + p[1])
    faults += [f"edge {p} is background" for p in edge if visible(p) and at(p) == bg]
    faults += [f"outside {p} is {at(p)}" for p in ring if visible(p) and at(p) != bg]
    return faults


def move_box_clear_of(program, box_window):
    client = program.client_rect()
    program.session.move_window(box_window, client.x, client.y + client.height + 60)
    wait_until(lambda: not program.session.client_rect(box_window).overlaps(client), 10,
               "the box to stand clear of the window")


def run_command_by_mouse(program, name):
    program.click_button(name)
    for text in BOXES_OF[name]:
        program.dismiss_box(program.wait_for_box(text))
    program.wait_until_no_box()


def expect_box_identity(program, box_window):
    boxes = program.boxes()
    expect(len(boxes) == 1, f"one box expected, found {len(boxes)}")
    box = boxes[0]
    expect(tree.role(box) in {"alert", "dialog"} and box.name == BOX_TITLE,
           f"the box is reported as {tree.describe(box)}, not an alert named {BOX_TITLE!r}")
    session = program.session
    expect(session.title(box_window) == BOX_TITLE,
           f"the box's title bar reads {session.title(box_window)!r}, not {BOX_TITLE!r}")
    parent = session.parent_of(program, box_window)
    expect(parent == program.window, f"the box's parent is {parent}, not the window {program.window}")
    buttons = [(tree.role(n), n.name) for n in tree.descendants(box) if tree.role(n) == "push button"]
    expect(buttons == [("push button", "OK")], f"the box's buttons are {buttons}, not OK alone")


# --- Window ------------------------------------------------------------------------------

@check("window", displays=WITH_MUTTER)
def title_and_client_size(run):
    program = run.start()
    titles = run.session.titles(program.window)
    expect(titles == [WINDOW_TITLE] * len(titles), f"titles {titles}")
    # Under KWin 6 the client area is short for a moment as the window first shows (see
    # form_window.cpp), and then has its size.
    seen = []

    def has_its_size():
        client = program.client_rect()
        seen.append(f"{client.width}x{client.height}")
        return (client.width, client.height) == CLIENT_SIZE
    try:
        wait_until(has_its_size, 5, "the client area's size")
    except CheckFailed:
        if not seen:
            raise
        raise CheckFailed(f"client area {seen[-1]}, not {CLIENT_SIZE[0]}x{CLIENT_SIZE[1]}") from None


def desktop_entry(run):
    """The installed desktop entry's keys, and its file name."""
    folder = os.path.join(os.path.dirname(run.binary), os.pardir, "share", "applications")
    entries = glob.glob(os.path.join(folder, "*.desktop"))
    expect(len(entries) == 1, f"one desktop entry expected in {folder}, found {entries}")
    parser = configparser.ConfigParser(interpolation=None)
    parser.optionxform = str
    parser.read(entries[0], encoding="utf-8")
    return {"file name": os.path.basename(entries[0]), **parser["Desktop Entry"]}


@check("window", displays=WITH_MUTTER)
def window_names_its_desktop_entry(run):
    """Shells find the window's icon and group its windows by this name."""
    program = run.start()
    expected = run.session.app_id_expected(desktop_entry(run))
    got = run.session.app_id(program.window)
    expect(expected and got == expected, f"the window's app id is {got!r}, not {expected!r}")


@check("window", displays=WITH_MUTTER)
def button_places_in_accessibility_tree(run):
    program = run.start()
    expect(relative_button_rects(program) == BUTTON_PLACES,
           f"buttons at {relative_button_rects(program)}, not {BUTTON_PLACES}")


@check("window", displays=WITH_MUTTER)
def button_places_on_screen(run):
    program = run.start()
    ready(program)
    shot = still_shot(run, "buttons")
    client = program.client_rect()
    bg = background(shot, client)
    for name, place in BUTTON_PLACES.items():
        faults = frame_faults(shot, client, place, bg)
        expect(not faults, f"{name} not drawn at {place}: {faults[:5]}")


@check("window", displays=WITH_MUTTER)
def buttons_have_roles_names_and_focus(run):
    program = run.start()
    window = program.main_node()
    expect(tree.role(window) == "frame" and window.name == WINDOW_TITLE,
           f"window is {tree.describe(window)}")
    nodes = list(tree.descendants(window))
    expect(sorted((tree.role(n), n.name) for n in nodes) ==
           sorted(("push button", name) for name in BUTTONS),
           f"the window holds {[tree.describe(n) for n in nodes]}")
    for node in nodes:
        expect({"focusable", "enabled", "showing"} <= tree.states(node),
               f"{node.name} states {sorted(tree.states(node))}")
    ready(program)


@check("window", displays=WITH_MUTTER)
def screen_reader_meets_the_buttons_in_tab_order(run):
    program = run.start()
    children = tree.children(program.main_node())
    offered = [node.name for node in children]
    expect(offered == list(BUTTONS), f"the window offers its buttons as {offered}, not {list(BUTTONS)}")
    lefts = [tree.extents(node).x for node in children]
    expect(lefts == sorted(lefts), f"the buttons offered stand at x = {lefts}, not left to right")


# --- Mouse -------------------------------------------------------------------------------

@check("mouse", displays=WITH_MUTTER)
def each_click_shows_its_boxes(run):
    program = run.start(traced=True)  # for the boxes' parent
    ready(program)
    for name in BUTTONS:
        program.click_button(name)
        for text in BOXES_OF[name]:
            box_window = program.wait_for_box(text)
            expect_box_identity(program, box_window)
            program.dismiss_box(box_window)
        program.wait_until_no_box()
        back_to_the_window(program)


@check("mouse")
def a_box_shown_again_stands_where_a_new_one_does(run):
    """Each command's boxes, the first of a copy just started, stand in the same place at the
    same size when the command runs again after every other command's boxes."""
    def box_rects(program, name):
        program.click_button(name)
        rects = []
        for text in BOXES_OF[name]:
            box_window = program.wait_for_box(text)
            program.wait_until_focused(box_window, "the box")
            rects.append(run.session.client_rect(box_window))
            program.dismiss_box(box_window)
        program.wait_until_no_box()
        return rects

    for name in BUTTONS:
        program = run.start(log_name=f"{name}.log")
        ready(program)
        first = box_rects(program, name)
        for other in BUTTONS:
            if other != name:
                run_command_by_mouse(program, other)
        program.wait_until_focused(program.window, "the main window")
        again = box_rects(program, name)
        expect(again == first, f"{name}'s boxes stand at {again} when shown again, "
                               f"at {first} when new")
        expect_quiet_end(program, close_box, name)


def pixel_rows(shot, rect):
    return [[shot.pixel(rect.x + px, rect.y + py) for px in range(rect.width)]
            for py in range(rect.height)]


def title_ink_columns(shot, bar):
    """The columns of the title bar where something is drawn on the bar's background, the
    background of a row being its most common colour."""
    rows = pixel_rows(shot, bar)
    backgrounds = [max(set(row), key=row.count) for row in rows]
    return [px for px in range(bar.width)
            if any(row[px] != bg for row, bg in zip(rows, backgrounds))]


def drawn_title(run):
    """The box title as the window manager draws it in full in an active title bar: the
    pixels of a wide window of ours titled alike, from the first to the last column of the
    title's text."""
    reference = run.session.spawn(["xmessage", "-title", BOX_TITLE, "-geometry", "600x60+300+400",
                                   "reference"], "xmessage.log")
    try:
        window = wait_until(lambda: x.windows_titled(BOX_TITLE), 10, "the reference window")[0]
        wait_until(lambda: x.input_focus() == window, 10, "the keyboard focus on the reference window")
        bar = x.title_bar_rect(window)
        shot = still_shot(run, "title-reference")
        # Clear of the window menu at the left and the buttons at the right.
        middle = [px for px in title_ink_columns(shot, bar) if 100 <= px < bar.width - 100]
        expect(middle, "the reference window shows no title")
        text = Rect(bar.x + middle[0], bar.y, middle[-1] - middle[0] + 1, bar.height)
        return pixel_rows(shot, text)
    finally:
        run.session.end(reference)


def shows_whole(shot, bar, title):
    """Whether the title bar shows the title's pixels somewhere along it."""
    width = len(title[0])
    rows = pixel_rows(shot, bar)
    return len(rows) == len(title) and any(
        all(row[offset:offset + width] == line for row, line in zip(rows, title))
        for offset in range(bar.width - width + 1))


MWM_FUNCTIONS, MWM_DECORATIONS = 1, 2  # flags of _MOTIF_WM_HINTS: which fields count
MWM_ALL = 1
MWM_FUNCTION_MINIMIZE, MWM_FUNCTION_MAXIMIZE = 0x08, 0x10
MWM_DECORATION_MINIMIZE, MWM_DECORATION_MAXIMIZE = 0x20, 0x40


def minimise_or_maximise_offered(box_window):
    """What of the box's frame offers to minimise or maximise it: the box's hints as window
    managers read them, and the window manager's allowed actions for maximise (openbox
    allows any window to be minimised, whatever its hints, so that a minimised box must
    come back; see minimised_box_comes_back)."""
    offers = [action for action in x.property_atoms(box_window, "_NET_WM_ALLOWED_ACTIONS")
              if action.startswith("_NET_WM_ACTION_MAXIMIZE")]
    motif = x.property_numbers(box_window, "_MOTIF_WM_HINTS")
    expect(len(motif) == 5, f"the box has no window hints for its frame: {motif}")
    flags, functions, decorations = motif[:3]
    # With the ALL bit set, the bits that follow name what is left out.
    for field, present, bit, what in (
            (functions, flags & MWM_FUNCTIONS, MWM_FUNCTION_MINIMIZE, "a minimise function"),
            (functions, flags & MWM_FUNCTIONS, MWM_FUNCTION_MAXIMIZE, "a maximise function"),
            (decorations, flags & MWM_DECORATIONS, MWM_DECORATION_MINIMIZE, "a minimise button"),
            (decorations, flags & MWM_DECORATIONS, MWM_DECORATION_MAXIMIZE, "a maximise button")):
        if not present or bool(field & MWM_ALL) != bool(field & bit):
            offers.append(f"_MOTIF_WM_HINTS {motif} ask for {what}")
    return offers


def box_part_faults(box):
    """What a screen reader meets in the box beyond its prompt and OK: hidden parts, unnamed
    parts that report the focus, parts not shown."""
    faults = []
    for node in tree.descendants(box):
        states = tree.states(node)
        if not {"showing", "visible"} <= states:
            faults.append(f"{tree.describe(node)} is offered but not shown ({sorted(states)})")
        if "focused" in states and not node.name:
            faults.append(f"{tree.describe(node)} has no name and reports the focus")
    spoken = [(tree.role(n), n.name) for n in tree.descendants(box)
              if tree.role(n) in ("label", "push button")]
    return faults, spoken


def back_to_the_window(program):
    """Waits, after the boxes, until the window has the keyboard again, as a person sees it
    come back to the front before clicking on. On a busy machine, a click on the window
    at once after the box had gone did nothing now and then under mutter 48, where the box
    is a modal dialog of the window (xdg-dialog-v1) until the compositor has read that it
    has gone."""
    program.wait_until_focused(program.window, "the window after its boxes")


def each_box(program, look, dismiss=None):
    """Opens every box of every command in turn and runs look(name, text, box_window) on
    it, then dismisses it: with dismiss(text, box_window) where given, else with OK."""
    for name in BUTTONS:
        program.click_button(name)
        for text in BOXES_OF[name]:
            box_window = program.wait_for_box(text)
            program.wait_until_focused(box_window, "the box")
            look(name, text, box_window)
            if dismiss:
                dismiss(text, box_window)
            else:
                program.dismiss_box(box_window)
        program.wait_until_no_box()
        back_to_the_window(program)


# Window managers on X11 draw the title bar and read the hints; on Wayland the compositor
# draws it from the window's size alone.
@check("mouse", displays=("x11",))
def boxes_show_their_whole_title_and_offer_no_minimise_or_maximise(run):
    title = drawn_title(run)
    program = run.start()
    ready(program)

    def look(name, text, box_window):
        seen = []

        def whole_title_shown():
            # The box may still be placed or drawn active when first focused: the bar is
            # read again after the screenshot and must not have moved.
            bar = x.title_bar_rect(box_window)
            shot = still_shot(run, f"box-title-{name}")
            seen[:] = [bar, shot]
            return bar == x.title_bar_rect(box_window) and shows_whole(shot, bar, title)
        try:
            wait_until(whole_title_shown, 10, f"the title bar of the box {text!r} in full")
        except CheckFailed:
            bar, shot = seen
            raise CheckFailed(f"the title bar of the box {text!r} ({bar.width} px wide) does "
                              f"not show {BOX_TITLE!r} in full (see {shot.path})")
        offers = minimise_or_maximise_offered(box_window)
        expect(not offers, f"the box {text!r} offers to be minimised or maximised: {offers}")
    each_box(program, look)


@check("mouse", displays=WITH_MUTTER)
def boxes_offer_screen_readers_only_their_visible_parts(run):
    program = run.start()
    ready(program)

    def look(name, text, box_window):
        faults, spoken = box_part_faults(program.boxes()[0])
        expect(not faults, f"the box {text!r}: {faults}")
        expect(spoken == [("label", text), ("push button", "OK")],
               f"a screen reader meets {spoken} in the box {text!r}")
    each_box(program, look)


@check("mouse")
def clicks_while_a_box_is_open_do_nothing(run):
    program = run.start()
    ready(program)
    program.click_button("Kilograms")
    box_window = program.wait_for_box(BOXES_OF["Kilograms"][0])
    move_box_clear_of(program, box_window)
    for name in BUTTONS:
        program.click_button(name)
    # The clicks went before this screenshot and the sentinel below; had any reached its
    # handler, there would be lines or a second box.
    shot = still_shot(run, "clicks-while-box-open")
    client = program.client_rect()
    bg = background(shot, client)
    expect(program.box_texts() == BOXES_OF["Kilograms"], f"open boxes {program.box_texts()}")
    drawn = [(px, py + DRAWING_BAND.y) for (px, py), colour in
             shot.region(DRAWING_BAND.moved(client.x, client.y)).items() if colour != bg]
    expect(not drawn, f"the window shows drawing at {drawn[:5]}")
    # A click on the window may have taken the keyboard from the box (it does on Wayland),
    # so the box is dismissed as a person would then do it: by clicking its OK.
    program.dismiss_box_by_click(box_window)
    run_command_by_mouse(program, "Format")  # the next click is handled, and it alone


@check("mouse", displays=WITH_MUTTER)
def a_screen_readers_press_behind_an_open_box_does_nothing(run):
    program = run.start()
    ready(program)
    program.click_button("Kilograms")
    box_window = program.wait_for_box(BOXES_OF["Kilograms"][0])
    for name in BUTTONS:
        program.press_accessibly(name)
    expect(program.box_texts() == BOXES_OF["Kilograms"], f"open boxes {program.box_texts()}")
    program.dismiss_box(box_window)
    program.wait_until_no_box()
    program.press_accessibly("Format")  # the next press is handled, and it alone
    program.dismiss_box(program.wait_for_box(BOXES_OF["Format"][0]))
    program.wait_until_no_box()


@check("mouse", displays=WITH_MUTTER)
def clicks_beside_the_buttons_do_nothing(run):
    program = run.start()
    client = program.client_rect()
    for px, py in ((2, 2), (88, 32), (350, 60), (176, 135), (344, 50)):
        run.session.click(client.x + px, client.y + py)
    run_command_by_mouse(program, "Format")  # only this click's box appears


# --- Keyboard ----------------------------------------------------------------------------

@check("keyboard", displays=WITH_MUTTER)
def tab_walks_the_buttons_and_wraps(run):
    program = run.start()
    ready(program)
    forwards = list(BUTTONS[1:]) + [BUTTONS[0]]
    backwards = [BUTTONS[-1]] + list(reversed(BUTTONS[:-1]))
    for keys, walk in (("Tab", forwards), ("shift+Tab", backwards)):
        for expected in walk:
            run.session.key(keys)
            wait_until(lambda: program.focused_buttons() == [expected], 10,
                       f"{keys} to focus {expected!r} (focused buttons)")


@check("keyboard", displays=WITH_MUTTER)
def space_runs_the_focused_command(run):
    program = run.start()
    ready(program)
    for index, name in enumerate(BUTTONS):
        if index:
            # Under mutter the keyboard comes back to the window a moment after the box.
            program.wait_until_focused(program.window, "the main window")
            run.session.key("Tab")
        wait_until(lambda: program.focused_buttons() == [name], 10, f"{name!r} focused")
        program.wait_until_focused(program.window, "the main window")
        run.session.key("space")
        for text in BOXES_OF[name]:
            program.dismiss_box(program.wait_for_box(text))
        program.wait_until_no_box()


@check("keyboard", displays=WITH_MUTTER)
def return_and_enter_run_the_focused_command_as_space_does(run):
    program = run.start()
    ready(program)
    for index, (name, key) in enumerate((("Average", "Return"), ("Kilograms", "KP_Enter"),
                                         ("Lines", "Return"), ("Format", "KP_Enter"))):
        if index:
            program.wait_until_focused(program.window, "the main window")
            run.session.key("Tab")
        wait_until(lambda: program.focused_buttons() == [name], 10, f"{name!r} focused")
        program.wait_until_focused(program.window, "the main window")
        run.session.key(key)
        for text in BOXES_OF[name]:
            program.dismiss_box(program.wait_for_box(text))
        program.wait_until_no_box()
    # The keyboard comes back to the window a moment after its box, as above.
    wait_until(lambda: program.focused_buttons() == ["Format"], 10,
               "the focus back on 'Format' after the last box (focused buttons)")


def open_box_by_keyboard(program):
    ready(program)
    program.session.key("Tab", "Tab", "Tab", "space")  # Format
    box_window = program.wait_for_box(BOXES_OF["Format"][0])
    program.wait_until_focused(box_window, "the box")
    return box_window


@check("keyboard", displays=("x11",))
def a_minimised_box_comes_back_when_its_window_is_activated(run):
    """Openbox lets any window be minimised, a box too, and a window with its box; once
    the window is activated again, its box is back with the keyboard, and Return
    dismisses it. (On Wayland the program asks for the keyboard for its box through
    xdg_activation as well, but the toolkit names the focused window's surface with the
    serial of the last input, which sway 1.7 and mutter 43 do not grant.)"""
    for what, minimised in (("the box", lambda program, box: box),
                            ("the window", lambda program, box: program.window)):
        program = run.start()
        box_window = open_box_by_keyboard(program)
        run.session.minimise_window(minimised(program, box_window))
        wait_until(lambda: box_window not in program.box_windows(), 10,
                   f"the box to be hidden with {what} minimised")
        run.session.activate_window(program.window)
        try:
            program.dismiss_box(box_window)
        except CheckFailed as error:
            raise CheckFailed(f"{what} minimised and the window activated: {error}")
        program.wait_until_no_box()
        program.kill()


@check("keyboard")
def keys_while_a_box_is_open_run_no_command(run):
    """With a box open and the window clicked (under a compositor that gives the window
    the keyboard), keys that would walk to Format and run it run nothing; the box is the
    only one, or gone if the keys reached it."""
    program = run.start()
    ready(program)
    program.click_button("Kilograms")
    box_window = program.wait_for_box(BOXES_OF["Kilograms"][0])
    move_box_clear_of(program, box_window)
    client = program.client_rect()
    run.session.click(client.x + 176, client.y + 100)  # beside the buttons
    run.session.key("Tab", "Tab", "space")
    still_shot(run, "keys-while-box-open")  # the keys went before this
    expect(program.box_texts() in (BOXES_OF["Kilograms"], []), f"open boxes {program.box_texts()}")
    if program.box_texts():
        program.dismiss_box_by_click(box_window)
    program.wait_until_no_box()
    program.wait_until_focused(program.window, "the main window")
    run.session.key("space")  # the keyboard works again: Kilograms has the focus
    program.dismiss_box(program.wait_for_box(BOXES_OF["Kilograms"][0]))
    program.wait_until_no_box()


# A box modal to the compositor (mutter, KWin): as with the desktop's own modal dialogs, a
# click on the window leaves the keyboard with its box, and the compositor's minimise key
# does not leave the window blocked with its box out of reach.

def beside_the_box(program, box_window):
    """A place in the window's client area beside its buttons: the corner farthest from
    the box, which must not cover it."""
    client, box = program.client_rect(), program.session.frame_rect(box_window)
    corners = [(client.x + 2, client.y + client.height - 3),
               (client.x + client.width - 3, client.y + client.height - 3),
               (client.x + 2, client.y + 2), (client.x + client.width - 3, client.y + 2)]
    centre = box.centre()
    px, py = max(corners, key=lambda p: (p[0] - centre[0]) ** 2 + (p[1] - centre[1]) ** 2)
    expect(not (box.x <= px < box.x + box.width and box.y <= py < box.y + box.height),
           f"the box {box} covers every corner of the window's client area {client}")
    return px, py


@check("mouse", displays=("mutter", "kwin"))
def a_click_on_the_window_leaves_the_keyboard_with_its_box(run):
    """With a box open, a click on the window beside its buttons, then Return: Return
    reaches the box and closes it, and the window works on."""
    program = run.start()
    ready(program)
    program.click_button("Format")
    box_window = program.wait_for_box(BOXES_OF["Format"][0])
    program.wait_until_focused(box_window, "the box")
    run.session.click(*beside_the_box(program, box_window))
    run.session.key("Return")
    wait_until(lambda: box_window not in program.box_windows(), REPLY_SECONDS,
               "Return, after a click on the window, to close the box")
    program.wait_until_no_box()
    back_to_the_window(program)
    run_command_by_mouse(program, "Kilograms")


@check("keyboard", displays=("mutter", "kwin"))
def a_box_stays_in_reach_after_the_compositors_minimise_key(run):
    """The compositor's own minimise key (the session's MINIMISE_KEY) on an open box, and
    what a person then does to have it back (see the session's minimise_by_key), then
    Return: the box was left on the screen, or came back with the keyboard, alone or with
    its window, and Return closes it."""
    program = run.start()
    box_window = open_box_by_keyboard(program)
    run.session.minimise_by_key(box_window)
    try:
        program.dismiss_box(box_window)
    except CheckFailed as error:
        raise CheckFailed(f"{run.session.MINIMISE_KEY} on the box: {error}")
    program.wait_until_no_box()
    program.wait_until_focused(program.window, "the main window")
    run.session.key("space")  # the window works on: Format has the focus
    program.dismiss_box(program.wait_for_box(BOXES_OF["Format"][0]))


DECORATION_ROWS = 40  # px above a window's surface that KWin's title bar lies within
INK = 500  # a pixel whose channels add up to less is drawn on the light title bar


def decoration_buttons(shot, frame):
    """What KWin's decoration draws in the right half of the title bar above the window's
    surface, left to right, as the centres of its runs of drawn columns: the rows drawn on
    nearest above the surface, and the columns drawn on in them."""
    drawn = lambda px, py: sum(shot.pixel(px, py)) < INK
    right = range(frame.x + frame.width // 2, frame.x + frame.width)
    rows = []
    for py in range(frame.y - 1, max(frame.y - DECORATION_ROWS, 0), -1):
        if any(drawn(px, py) for px in right):
            rows.append(py)
        elif rows:
            break
    columns = sorted({px for py in rows for px in right if drawn(px, py)})
    middle = (rows[0] + rows[-1]) // 2 if rows else frame.y
    return [((first + last) // 2, middle) for first, last in ink_runs(columns)]


@check("keyboard", displays=("kwin",))
def a_box_minimised_by_its_title_bars_button_stays_in_reach(run):
    """Under KWin the box's title bar is KWin's (Breeze), with minimise left of close: KWin
    gives a Wayland window no way to refuse it. Its click leaves the box in reach as
    KWin's minimise key does (see the session's minimise_by_key), and Return closes it."""
    program = run.start()
    box_window = open_box_by_keyboard(program)
    shot = still_shot(run, "box-title-bar")
    buttons = decoration_buttons(shot, run.session.frame_rect(box_window))
    expect(len(buttons) >= 2, f"KWin's title bar of the box shows {buttons} at its right, "
                              f"not minimise and close (see {shot.path})")
    run.session.minimise_by_key(box_window, lambda: run.session.click(*buttons[-2]))
    try:
        program.dismiss_box(box_window)
    except CheckFailed as error:
        raise CheckFailed(f"the box's minimise button clicked: {error}")
    program.wait_until_no_box()


# --- Pixels ------------------------------------------------------------------------------

def line_faults(shot, client, before):
    """How the drawing band differs from the lines as they should be, over the band as it
    was before the click."""
    faults = []
    columns = set(LINE_COLUMNS)
    colours = set()
    for (px, py), colour in shot.region(DRAWING_BAND.moved(client.x, client.y)).items():
        y = py + DRAWING_BAND.y
        on_line = px in columns and y in LINE_ROWS
        was = before[(px, py)]
        if on_line:
            colours.add(colour)
            if colour not in PALETTE_IN_USE:
                faults.append(f"line pixel ({px}, {y}) is {colour}, not a palette colour")
            elif colour != shot.pixel(client.x + px, client.y + LINE_ROWS[0]):
                faults.append(f"line at x = {px} changes colour at y = {y}")
        elif colour != was:
            faults.append(f"({px}, {y}) is {colour}, was {was}")
    if len(colours) < 2:
        faults.append(f"the 172 lines are drawn in {len(colours)} colour(s)")
    return faults


def show_lines(run, program, faults_of):
    """Clicks Lines, moves its box clear of the window and waits until faults_of(screenshot)
    finds nothing amiss with the lines; returns the box's window."""
    program.click_button("Lines")
    box_window = program.wait_for_box("No Errors")
    move_box_clear_of(program, box_window)
    shots = []

    def lines_shown():
        shots.append(still_shot(run, "lines"))
        return not faults_of(shots[-1])
    try:
        wait_until(lines_shown, 10, "the 172 lines in the window")
    except CheckFailed:
        raise CheckFailed(f"lines wrong: {faults_of(shots[-1])[:8]}")
    return box_window


@check("pixels")
def lines_stand_while_no_errors_is_open_and_go_after_ok(run):
    program = run.start()
    ready(program)
    client = program.client_rect()
    band = DRAWING_BAND.moved(client.x, client.y)
    before = still_shot(run, "before-lines").region(band)
    box_window = show_lines(run, program, lambda shot: line_faults(shot, client, before))
    program.dismiss_box(box_window)
    wait_until(lambda: still_shot(run, "after-lines").region(band) == before, 10,
               "the window to be clear of lines again")


def device_line_faults(shot, client):
    """How the lines differ from lines one logical pixel wide: two device pixels of one
    colour at a scale of two, with background between neighbours and above and below."""
    scale, faults = shot.scale, []
    bg = background(shot, client)
    device = lambda px, py: shot.device_pixel(scale * (client.x + px), scale * (client.y + py))
    for column in LINE_COLUMNS:
        for row in (LINE_ROWS[0], LINE_ROWS[len(LINE_ROWS) // 2], LINE_ROWS[-1]):
            line = [shot.device_pixel(scale * (client.x + column) + dx,
                                      scale * (client.y + row) + dy)
                    for dx in range(scale) for dy in range(scale)]
            if len(set(line)) != 1 or line[0] == bg or line[0] not in PALETTE_IN_USE:
                faults.append(f"line at x = {column}, y = {row} is {sorted(set(line))}")
        beside = shot.device_pixel(scale * (client.x + column) - 1, scale * (client.y + LINE_ROWS[1]))
        if beside != bg:
            faults.append(f"left of the line at x = {column} is {beside}, not background")
        for row in (LINE_ROWS[0] - 1, LINE_ROWS[-1] + 1):
            if device(column, row) != bg:
                faults.append(f"({column}, {row}) beyond the line is {device(column, row)}")
    return faults


@check("high_density")
def lines_are_one_logical_pixel_wide_at_scale_two(run):
    program = run.start()
    ready(program)
    client = program.client_rect()

    def faults(shot):
        if shot.scale != 2:
            return [f"the screen has {shot.scale} device pixels to a pixel"]
        return device_line_faults(shot, client)
    program.dismiss_box(show_lines(run, program, faults))
    program.wait_until_no_box()


# --- Lifecycle ---------------------------------------------------------------------------

def close_box(program):
    program.session.close_window(program.window)


def alt_f4(program):
    program.session.key("alt+F4")


def expect_quiet_end(program, close, what="the program"):
    """Closing ends the program at once, with status 0 and without a word on its output."""
    status = program.close_and_wait(lambda window: close(program), CLOSE_SECONDS)
    expect(status == 0, f"{what} ended with status {status}, having written {program.output()!r}")
    expect(not program.output(), f"{what} wrote {program.output()!r}")


@check("lifecycle")
def closing_without_a_click_ends_the_program(run):
    expect_quiet_end(run.start(), close_box)


@check("lifecycle", displays=WITH_MUTTER)
def closing_after_a_click_ends_the_program(run):
    program = run.start()
    run_command_by_mouse(program, "Lines")
    program.wait_until_focused(program.window, "the main window")
    expect_quiet_end(program, alt_f4)


# Not under mutter and KWin: their sessions find a window on the screen by its pixels, and
# two copies look alike, so a click meant for the second may be aimed at the first.
@check("lifecycle")
def a_second_copy_opens_its_own_window(run):
    first = run.start(log_name="first.log")
    second = run.start(log_name="second.log")
    expect(first.window != second.window, "both copies share one window")
    run_command_by_mouse(second, "Format")
    expect(not first.boxes(), "the first copy shows a box for the second's click")
    expect_quiet_end(second, close_box, "the second copy")
    expect(first.process.poll() is None, "closing the second copy ended the first")
    run_command_by_mouse(first, "Average")
    expect_quiet_end(first, close_box, "the first copy")


@check("lifecycle")
def command_line_arguments_change_nothing(run):
    def seen(program, name):
        ready(program)
        client = program.client_rect()
        return {"title": run.session.title(program.window), "size": (client.width, client.height),
                "buttons": relative_button_rects(program),
                "pixels": still_shot(run, name).region(client)}

    plain = run.start(log_name="plain.log")
    expected = seen(plain, "plain")
    expect_quiet_end(plain, close_box)
    for arguments in ARGUMENT_SETS:
        command = f"kelvarin {' '.join(arguments)}"
        try:
            program = run.start(arguments, log_name="arguments.log")
        except CheckFailed as error:
            raise CheckFailed(f"{command}: {error}")
        got = seen(program, "arguments")
        for aspect in expected:
            expect(got[aspect] == expected[aspect],
                   f"{command} changes the window's {aspect}" +
                   ("" if aspect == "pixels" else f": {got[aspect]} for {expected[aspect]}"))
        run_command_by_mouse(program, "Format")
        expect_quiet_end(program, close_box, command)


@check("lifecycle")
def shrinking_the_window_moves_no_button(run):
    program = run.start()
    small = (120, 40)
    run.session.resize_window(program.window, *small)
    wait_until(lambda: (program.client_rect().width, program.client_rect().height) == small,
               10, f"the client area to shrink to {small}")
    expect(relative_button_rects(program) == BUTTON_PLACES,
           f"buttons at {relative_button_rects(program)} after shrinking")
    shot = still_shot(run, "shrunk")
    client = program.client_rect()
    for name, place in BUTTON_PLACES.items():
        faults = frame_faults(shot, client, place, background(shot, client))
        expect(not faults, f"{name} not where it was after shrinking: {faults[:5]}")
    run_command_by_mouse(program, "Average")


@check("lifecycle")
def closing_the_window_while_a_box_is_open_waits_for_the_box(run):
    # The box is modal over the window: the window manager's close request for the window
    # is not taken while the box is open, and the box stays. After OK, closing ends the
    # program.
    program = run.start()
    ready(program)
    program.click_button("Format")
    box_window = program.wait_for_box(BOXES_OF["Format"][0])
    run.session.close_window(program.window)
    try:
        program.process.wait(timeout=REFUSED_CLOSE_SECONDS)
    except subprocess.TimeoutExpired:
        pass
    expect(program.process.poll() is None,
           f"the program ended with status {program.process.poll()} while its box was open")
    expect(program.box_texts() == BOXES_OF["Format"], f"open boxes {program.box_texts()}")
    expect(program.window in run.session.windows_of(program.pid),
           "the window went while its box was open")
    program.dismiss_box(box_window)
    program.wait_until_no_box()
    program.wait_until_focused(program.window, "the main window")
    expect_quiet_end(program, close_box)


@check("lifecycle")
def shrinking_to_nothing_and_growing_back_shows_every_button_where_it_was(run):
    # The window has no least size: shrunk below its row of buttons it cuts them off, and
    # grown again shows each where it was, drawn whole.
    program = run.start()
    ready(program)
    run.session.resize_window(program.window, 1, 1)
    wait_until(lambda: program.client_rect().width <= 8 and program.client_rect().height <= 8,
               10, "the client area to shrink to almost nothing")
    run.session.resize_window(program.window, *CLIENT_SIZE)
    wait_until(lambda: (program.client_rect().width, program.client_rect().height) == CLIENT_SIZE,
               10, f"the client area to grow back to {CLIENT_SIZE}")
    expect(relative_button_rects(program) == BUTTON_PLACES,
           f"buttons at {relative_button_rects(program)} after shrinking and growing")
    client = program.client_rect()
    shots = []

    def buttons_drawn():
        shots.append(still_shot(run, "grown-back"))
        return all(not frame_faults(shots[-1], client, place, background(shots[-1], client))
                   for place in BUTTON_PLACES.values())
    try:
        wait_until(buttons_drawn, 10, "every button drawn where it was")
    except CheckFailed:
        faults = {name: frame_faults(shots[-1], client, place, background(shots[-1], client))[:3]
                  for name, place in BUTTON_PLACES.items()}
        raise CheckFailed(f"buttons not drawn after growing back: {faults}")
    run_command_by_mouse(program, "Kilograms")

@check("lost_display")
def losing_the_display_ends_the_program_with_status_1(run):
    """When the display server goes away, each copy ends with status 1 and one line on
    standard error (the toolkit's), whether or not a box of its is open. The group's only
    check: there is no display after it."""
    idle = run.start(log_name="idle.log")
    busy = run.start(log_name="busy.log")
    ready(busy)
    busy.click_button("Kilograms")
    busy.wait_for_box(BOXES_OF["Kilograms"][0])
    run.session.lose_display()
    faults = []
    for what, program in (("without a box", idle), ("with a box open", busy)):
        try:
            status = program.process.wait(timeout=CLOSE_SECONDS)
        except subprocess.TimeoutExpired:
            faults.append(f"{what}: still running {CLOSE_SECONDS} s after the display went")
            continue
        said = program.output().splitlines()
        if status != 1 or len(said) != 1:
            faults.append(f"{what}: status {status} and standard error {said}")
    expect(not faults, "; ".join(faults))

# --- Repeated closing --------------------------------------------------------------------

CLOSE_CYCLES = 50


@check("close_cycles")
def every_close_ends_the_program(run):
    """The program ends after each of CLOSE_CYCLES closes, having shown boxes and lines:
    the toolkit's own teardown could hang there now and then. The program's threads share
    one processor, as on a busy machine, where that hang came a few times in a hundred closes."""
    hung = []
    one_cpu = {min(os.sched_getaffinity(0))}
    for cycle in range(CLOSE_CYCLES):
        program = run.start(log_name="cycle.log", cpus=one_cpu)
        ready(program)
        run.session.key("space")
        for text in BOXES_OF["Average"]:
            program.dismiss_box(program.wait_for_box(text))
        run_command_by_mouse(program, "Lines")
        program.wait_until_focused(program.window, "the main window")
        try:
            expect_quiet_end(program, close_box, f"cycle {cycle + 1}")
        except CheckFailed as error:
            hung.append(str(error))
            program.kill()
        run.end_programs()
    expect(not hung, f"{len(hung)} of {CLOSE_CYCLES} closes failed: {hung[:3]}")

# --- What a screen reader's user hears (Orca, on X11) -------------------------------------

def button_heard(name):
    return f"{name} push button"


# The window as Orca names it: with its role (Orca 43 and 48 at start), or its name alone
# (Orca 51 at start, Orca 48 back in the window after a box).
WINDOW_HEARD = (f"{WINDOW_TITLE} frame", WINDOW_TITLE)
# A box as Orca names it: with its role, or its name alone (Orca 51, for a box that comes
# up as the one before goes).
BOX_HEARD = (f"alert {BOX_TITLE}", BOX_TITLE)


def expect_start_announced_once(run, program, since):
    """The window and its focused button, each said once: a reader that names the window
    twice sounds, to its user, like a second window. What Orca says of the focus moved to
    the next button comes after all it says of the start, as the program's events reach it
    in order: what it said before that is what the start made it say."""
    run.session.wait_to_hear([WINDOW_HEARD, button_heard(BUTTONS[0])], since,
                             "the window and its focused button")
    program.focus_accessibly(BUTTONS[1])
    marker = button_heard(BUTTONS[1])
    heard = run.session.wait_to_hear([marker], since, "the focus moved to the next button")
    heard = heard[:heard.index(marker)]
    windows = [utterance for utterance in heard
               if utterance.endswith(" frame") or utterance in WINDOW_HEARD]
    buttons = [utterance for utterance in heard if utterance.endswith(" push button")]
    expect(len(windows) == 1 and windows[0] in WINDOW_HEARD,
           f"at start Orca named the windows {windows}")
    expect(buttons == [button_heard(BUTTONS[0])], f"at start Orca named the buttons {buttons}")


@check("screen_reader", displays=("orca",))
def the_window_and_its_focused_button_are_announced_at_start(run):
    since = run.session.mark()
    program = run.start()
    program.wait_until_focused(program.window, "the main window")
    expect_start_announced_once(run, program, since)


@check("screen_reader", displays=("orca",))
def a_window_active_before_the_accessibility_bus_answers_is_announced_once_it_does(run):
    """The program learns where the accessibility bus is only once its window is up and
    has the keyboard, as happens now and then on a busy machine."""
    from late_accessibility_bus import LateAccessibilityBus
    bus = LateAccessibilityBus(run.session)
    bus.answer_when(lambda: run.session.title(run.session.input_focus()) == WINDOW_TITLE,
                    START_SECONDS)
    since = run.session.mark()
    run.session.program_bus = bus.address
    try:
        program = run.start()
    finally:
        run.session.program_bus = None
    program.wait_until_focused(program.window, "the main window")
    expect_start_announced_once(run, program, since)


@check("screen_reader_keys", displays=("orca",))
def tab_announces_each_button_in_tab_order(run):
    since = run.session.mark()
    program = run.start()
    program.wait_until_focused(program.window, "the main window")
    run.session.wait_to_hear([button_heard(BUTTONS[0])], since, "the first button")
    for expected in list(BUTTONS[1:]) + [BUTTONS[0]]:
        since = run.session.mark()
        run.session.key("Tab")
        heard = run.session.wait_to_hear([button_heard(expected)], since,
                                         f"Tab to announce {expected!r}")
        named = [u for u in heard if u.endswith(" push button")]
        expect(named == [button_heard(expected)], f"Tab to {expected!r} announced {named}")


@check("screen_reader_keys", displays=("orca",))
def a_box_is_announced_as_an_alert_and_ok_gives_the_button_back(run):
    """Each box: "alert" and its title, its exact text and its OK button, one after the
    other; after the last box of a command, the window and the button that ran it again.
    Between a box and the next one of a command the window has the keyboard for a moment;
    Orca 48 and 51 may read what they hear of that, the window and its button, after they
    have read the next box, and then read the box once more."""
    since = run.session.mark()
    program = run.start()
    ready(program)
    # Keys go on once the start is heard, as its listener would press them.
    run.session.wait_to_hear([WINDOW_HEARD, button_heard(BUTTONS[0])], since,
                             "the window and its focused button")
    for index, name in enumerate(BUTTONS):
        if index:
            since = run.session.mark()
            run.session.key("Tab")
            wait_until(lambda: program.focused_buttons() == [name], 10, f"{name!r} focused")
            run.session.wait_to_hear([button_heard(name)], since, f"Tab to {name!r}")
        for text in BOXES_OF[name]:
            since = run.session.mark()
            run.session.key("space" if text == BOXES_OF[name][0] else "Return")
            box_window = program.wait_for_box(text)
            run.session.wait_to_hear_together([BOX_HEARD, text, button_heard("OK")], since,
                                              f"the box {text!r}")
            program.wait_until_focused(box_window, "the box")
        since = run.session.mark()
        run.session.key("Return")
        program.wait_until_no_box()
        run.session.wait_to_hear([WINDOW_HEARD, button_heard(name)],
                                 since, f"the window and {name!r} after OK")


# --- The title bars the toolkit draws (mutter) ---------------------------------------------

# Under mutter the toolkit draws every window's title bar itself, with the window icon at
# the left and its buttons at the right, the title centred between them; a box draws its
# own instead, its title centred and a close button at the right, square as the bar is
# high. KWin draws them with its decoration (Breeze) and has the toolkit draw none.
INK_GAP = 6  # px of bar between two things drawn on it, more than between a title's letters


def drawn_title_bar(shot, frame, client):
    """The title bar at the top of a window of the program: the toolkit's, above the client
    area, or else the rows at the top of the client area not in the colour of the rows
    below them (a box's own)."""
    if client.y > frame.y:
        return Rect(frame.x, frame.y, frame.width, client.y - frame.y)
    below = shot.pixel(client.x + 2, client.y + client.height - 3)
    rows = pixel_rows(shot, client)
    height = next((py for py, row in enumerate(rows) if max(set(row), key=row.count) == below),
                  client.height)
    return Rect(client.x, client.y, client.width, height)


def ink_runs(columns):
    """The columns drawn on, as runs [first, last] apart by more than INK_GAP."""
    runs = []
    for px in columns:
        if runs and px - runs[-1][1] <= INK_GAP:
            runs[-1][1] = px
        else:
            runs.append([px, px])
    return runs


def close_button_of(bar):
    return Rect(bar.x + bar.width - bar.height, bar.y, bar.height, bar.height)


DRAGGED_BY = (90, 60)  # px right and down


def drag_title_bar(run, box_window, bar):
    """Drags the box by its title bar and returns the bar where the box then stands."""
    session = run.session
    before = session.frame_rect(box_window)
    grip_x, grip_y = bar.x + bar.height, bar.y + bar.height // 2  # beside the title
    session.drag(grip_x, grip_y, grip_x + DRAGGED_BY[0], grip_y + DRAGGED_BY[1])

    def moved():
        session.forget_place(box_window)
        frame = session.frame_rect(box_window)
        return (frame.x - before.x, frame.y - before.y) == DRAGGED_BY
    wait_until(moved, 10, f"the box to move by {DRAGGED_BY} with its title bar")
    return bar.moved(*DRAGGED_BY)


@check("mouse", displays=("mutter", "kwin"))
def boxes_drawn_title_bars_show_the_whole_title_and_offer_close_alone(run):
    """Where the toolkit draws the window's title bar, every box's bar shows the same title
    pixels as the widest box's (none is cut short) and nothing else but a close button at
    its right end, which closes the box; after the last box the window works on. The first
    box is dragged by its bar first. Where the toolkit draws no title bar (KWin, which
    draws them itself), the boxes draw none either."""
    program = run.start()
    ready(program)
    session = run.session
    window_bar = session.client_rect(program.window).y - session.frame_rect(program.window).y
    seen = {}  # text: the screenshot, the bar in it and the title's columns there
    closes = {}  # text: the box's close button, where the box stands once looked at

    def look(name, text, box_window):
        frame, client = session.frame_rect(box_window), session.client_rect(box_window)
        shot = still_shot(run, f"box-title-{name}")
        bar = drawn_title_bar(shot, frame, client)
        if not window_bar:
            expect(bar.height == 0, f"the box {text!r} draws a title bar {bar} where its "
                                    f"window has none (see {shot.path})")
            return
        runs = ink_runs(title_ink_columns(shot, bar))
        expect(len(runs) == 2 and runs[1][0] >= bar.width - bar.height,
               f"the title bar of the box {text!r} shows {len(runs)} things at columns "
               f"{runs} of {bar.width}, not its title and a close button at its right "
               f"end alone (see {shot.path})")
        seen[text] = (shot, bar, runs[0])
        if len(seen) == 1:
            bar = drag_title_bar(run, box_window, bar)
            # Mutter moves a window with the modal box attached to it (as GNOME Shell has
            # it): the window is looked for again.
            session.forget_place(program.window)
        closes[text] = close_button_of(bar)

    def close_by_its_button(text, box_window):
        session.click(*closes[text].centre())
        wait_until(lambda: box_window not in program.box_windows(), REPLY_SECONDS,
                   f"the box {text!r} to close by its close button")
    each_box(program, look, close_by_its_button if window_bar else None)
    run_command_by_mouse(program, BUTTONS[0])
    if not window_bar:
        return
    widest = max(seen, key=lambda text: seen[text][1].width)
    shot, bar, (first, last) = seen[widest]
    title = pixel_rows(shot, Rect(bar.x + first, bar.y, last - first + 1, bar.height))
    for text, (shot, bar, _) in seen.items():
        expect(shows_whole(shot, bar, title),
               f"the title bar of the box {text!r} ({bar.width} px wide) does not show "
               f"{BOX_TITLE!r} as the box {widest!r} does (see {shot.path})")


# --- Large text --------------------------------------------------------------------------
# The interface font as a GNOME desktop gives it to the program: the toolkit's GTK theme
# (XDG_CURRENT_DESKTOP=GNOME), which reads GTK's settings, here gtk-font-name in
# settings.ini. GNOME's default size, 1.25 times it (Large Text) and 16 points; at 9 points
# every caption fits at 15 twips to the pixel.
TEXT_FAMILY = "DejaVu Sans"
LARGE_TEXT_POINTS = (11, 13.75, 16)
FITTING_TEXT_POINTS = 9


def gnome_desktop(points):
    """The variables of a GNOME desktop whose interface font is TEXT_FAMILY at points. GTK
    reads the font from settings.ini on X11 without a settings daemon, and on Wayland from
    GNOME's settings (org.gnome.desktop.interface), here in a key file of GIO's."""
    config = tempfile.mkdtemp(prefix="config-", dir=os.environ["XDG_RUNTIME_DIR"])
    files = {
        ("gtk-3.0", "settings.ini"): f"[Settings]\ngtk-font-name={TEXT_FAMILY} {points}\n",
        ("glib-2.0", "settings", "keyfile"):
            f"[org/gnome/desktop/interface]\nfont-name='{TEXT_FAMILY} {points}'\n",
    }
    for path, text in files.items():
        os.makedirs(os.path.join(config, *path[:-1]), exist_ok=True)
        with open(os.path.join(config, *path), "w", encoding="utf-8") as settings:
            settings.write(text)
    return {"XDG_CURRENT_DESKTOP": "GNOME", "XDG_CONFIG_HOME": config,
            "GSETTINGS_BACKEND": "keyfile"}


def one_factor(program):
    """The factor by which the window and every button have grown from their pixels at 15
    twips to the pixel, all by the same one (to the nearest pixel); the buttons' places."""
    client = program.client_rect()
    places = relative_button_rects(program)
    factor = client.width / CLIENT_SIZE[0]
    faults = []

    def near(what, got, at_one):
        if abs(got - at_one * factor) > 1:
            faults.append(f"{what} {got} for {at_one} x {factor:.3f}")
    near("client height", client.height, CLIENT_SIZE[1])
    for name, place in BUTTON_PLACES.items():
        got = places[name]
        for what in ("x", "y", "width", "height"):
            near(f"{name} {what}", getattr(got, what), getattr(place, what))
    expect(not faults, f"the window ({client.width}x{client.height}) and its buttons "
                       f"({places}) have not grown by one factor: {faults}")
    return factor, places


def ink(colour):
    return max(colour) < 128  # the captions' black and its darker edges, not the frames' grey


def caption_faults(shot, origin, name, place):
    """Where the caption drawn in the button at place (relative to origin, a point of the
    screen) is not whole: it shows no ink, or its ink comes within two pixels of the
    button's frame, as a caption cut at an edge of its button does."""
    inner = Rect(origin[0] + place.x + 1, origin[1] + place.y + 1, place.width - 2, place.height - 2)
    drawn = [point for point, colour in shot.region(inner).items() if ink(colour)]
    if not drawn:
        return [f"{name!r} shows no caption in {place}"]
    columns, rows = [px for px, _ in drawn], [py for _, py in drawn]
    faults = []
    if min(columns) < 2 or max(columns) >= inner.width - 2:
        faults.append(f"the caption of {name!r} spans columns {min(columns)} to {max(columns)} "
                      f"of the {inner.width} inside its frame")
    if min(rows) < 2 or max(rows) >= inner.height - 2:
        faults.append(f"the caption of {name!r} spans rows {min(rows)} to {max(rows)} "
                      f"of the {inner.height} inside its frame")
    return faults


def expect_whole_captions(run, program, places, name):
    client = program.client_rect()
    shots, faults = [], []

    def whole():
        shots.append(still_shot(run, name))
        faults[:] = [fault for button, place in places.items()
                     for fault in caption_faults(shots[-1], (client.x, client.y), button, place)]
        return not faults
    try:
        wait_until(whole, 10, "every caption whole in its button")
    except CheckFailed:
        raise CheckFailed(f"{faults} (see {shots[-1].path})") from None
    return shots[-1]


@check("large_text")
def every_caption_fits_its_button_at_a_large_interface_font(run):
    factors = []
    for points in LARGE_TEXT_POINTS:
        program = run.start(environment=gnome_desktop(points))
        ready(program)
        factor, places = one_factor(program)
        expect_whole_captions(run, program, places, f"captions-{points}pt")
        expect(factor > 1, f"at {TEXT_FAMILY} {points} the window keeps its size: the "
                           "interface font has not reached it, or no caption is wider")
        factors.append(factor)
        expect_quiet_end(program, close_box)
    expect(factors == sorted(factors) and len(set(factors)) == len(factors),
           f"the window grows by {factors} at {LARGE_TEXT_POINTS} points, not more with each")


@check("large_text")
def where_every_caption_fits_the_window_keeps_its_pixels(run):
    program = run.start(environment=gnome_desktop(FITTING_TEXT_POINTS))
    ready(program)
    client = program.client_rect()
    expect((client.width, client.height) == CLIENT_SIZE,
           f"client area {client.width}x{client.height}, not {CLIENT_SIZE[0]}x{CLIENT_SIZE[1]}")
    expect(relative_button_rects(program) == BUTTON_PLACES,
           f"buttons at {relative_button_rects(program)}, not {BUTTON_PLACES}")
    expect_whole_captions(run, program, BUTTON_PLACES, "captions-fitting")


def set_x_resources(text):
    """The X server's resources, as xrdb sets them, which the toolkit reads at its start."""
    run_tool(["xprop", "-root", "-format", "RESOURCE_MANAGER", "8s", "-set", "RESOURCE_MANAGER",
              text])


# A higher resolution, as the user sets it for the toolkit (QT_FONT_DPI) or for all X
# programs (Xft.dpi): 120 dpi, 1.25 times 96. The toolkit then scales the whole window, its
# fonts with it, and the captions, measured in the toolkit's logical pixels, need no more
# room than at 96 dpi: the window grows by 1.25 once, not again for its captions.
HIGHER_DPI = 120


@check("large_text")
def a_higher_resolution_scales_the_window_once(run):
    desktop = gnome_desktop(LARGE_TEXT_POINTS[-1])
    program = run.start(environment=desktop)
    ready(program)
    at_96 = program.client_rect()
    expect_quiet_end(program, close_box)
    ways = {"QT_FONT_DPI": ({**desktop, "QT_FONT_DPI": str(HIGHER_DPI)}, None)}
    if run.session.NAME == "x11":
        ways["Xft.dpi"] = (desktop, f"Xft.dpi:\t{HIGHER_DPI}\n")
    for way, (environment, resources) in ways.items():
        if resources:
            set_x_resources(resources)
        try:
            program = run.start(environment=environment)
        finally:
            if resources:
                set_x_resources("")
        ready(program)
        client = program.client_rect()
        ratio = HIGHER_DPI / 96
        expect(abs(client.width - at_96.width * ratio) <= 2 and
               abs(client.height - at_96.height * ratio) <= 2,
               f"at {way} {HIGHER_DPI} the client area is {client.width}x{client.height}, "
               f"not {ratio} times {at_96.width}x{at_96.height}")
        # The toolkit reports the tree's places in its logical pixels, the window's as well.
        window = tree.extents(program.main_node())
        scaled = lambda v: round(v * client.width / at_96.width)
        places = {name: Rect(scaled(place.x - window.x), scaled(place.y - window.y),
                             scaled(place.width), scaled(place.height))
                  for name, place in program.button_rects().items()}
        expect_whole_captions(run, program, places, f"captions-{way}")
        expect_quiet_end(program, close_box)


def line_columns_drawn(shot, client, row, bg):
    """The columns of the client area's row where something other than background is."""
    return [px for px in range(client.width) if shot.pixel(client.x + px, client.y + row) != bg]


@check("large_text")
def the_lines_grow_with_the_window(run):
    program = run.start(environment=gnome_desktop(LARGE_TEXT_POINTS[-1]))
    ready(program)
    factor, places = one_factor(program)
    expect(factor > 1, f"at {TEXT_FAMILY} {LARGE_TEXT_POINTS[-1]} the window keeps its size")
    program.button_places = places
    client = program.client_rect()
    row = round(1500 * factor / 15)  # the lines run from 1000 to 2000 twips down
    bg = background(still_shot(run, "before-lines"), client)
    program.click_button("Lines")
    box_window = program.wait_for_box("No Errors")
    move_box_clear_of(program, box_window)
    # The factor read from the window's width is the program's to within a pixel.
    expected = [(10 + 30 * i) * factor / 15 for i in range(1, 173)]
    shots = []

    def grown_lines():
        shots.append(still_shot(run, "lines"))
        drawn = line_columns_drawn(shots[-1], client, row, bg)
        return len(drawn) == len(expected) and all(
            abs(got - at) <= 1 for got, at in zip(drawn, expected))
    wait_until(grown_lines, 10, f"the 172 lines at {factor:.3f} times their columns")
    for beyond in (round(980 * factor / 15), round(2030 * factor / 15)):
        expect(not line_columns_drawn(shots[-1], client, beyond, bg),
               f"something is drawn in row {beyond}, beyond the lines (see {shots[-1].path})")
    program.dismiss_box(box_window)
    program.wait_until_no_box()


def box_parts_cut(run, program, box_window, name):
    """What of the open box is cut: a label or button reaching beyond the box, or OK's
    caption in its button."""
    box = program.boxes()[0]
    frame = tree.extents(box)
    client = program.session.client_rect(box_window)
    shot = still_shot(run, f"box-{name}")
    faults = []
    for node in tree.descendants(box):
        if tree.role(node) not in ("label", "push button"):
            continue
        place = tree.extents(node)
        if (place.x < frame.x or place.y < frame.y or place.x + place.width > frame.x + frame.width
                or place.y + place.height > frame.y + frame.height):
            faults.append(f"{tree.describe(node)} at {place} reaches beyond the box at {frame}")
        if tree.role(node) == "push button":
            # The tree's places are the toolkit's; within the box they hold on every display.
            faults += caption_faults(shot, (client.x - frame.x, client.y - frame.y), node.name,
                                     place)
    return faults, shot


@check("large_text")
def boxes_show_everything_at_a_large_interface_font(run):
    # On X11 the window manager draws the title bar, in its own font, as wide as the box.
    title = drawn_title(run) if run.session.NAME == "x11" else None
    program = run.start(environment=gnome_desktop(LARGE_TEXT_POINTS[-1]))
    ready(program)
    program.button_places = one_factor(program)[1]

    def look(name, text, box_window):
        faults = []

        def whole():
            faults[:], shot = box_parts_cut(run, program, box_window, name)
            if title is not None:
                bar = x.title_bar_rect(box_window)
                if not (bar == x.title_bar_rect(box_window) and shows_whole(shot, bar, title)):
                    faults.append(f"the title bar ({bar.width} px wide) does not show "
                                  f"{BOX_TITLE!r} in full")
            if faults:
                faults.append(f"see {shot.path}")
            return not faults
        try:
            wait_until(whole, 10, f"the box {text!r} whole")
        except CheckFailed:
            raise CheckFailed(f"the box {text!r}: {faults}") from None
    each_box(program, look)
