# SPDX-License-Identifier: MIT
"""The accessibility tree as a screen reader reads it, over AT-SPI.

Every read goes to the program over the bus (the client-side cache is switched off), so
what a check sees is what the program reports at that moment.
"""

import pyatspi
from gi.repository import Atspi

from xwindows import Rect


def start_registry():
    """Starts the accessibility bus and its registry, as a desktop session has them running
    before any program starts."""
    return pyatspi.Registry.getDesktop(0).childCount >= 0


def application(pid):
    """The accessible application of the process, or None while it has not registered.
    Under the toolkit's GTK theme, GTK's own accessibility bridge registers an application
    of the process as well, with nothing in it; the toolkit's is the one."""
    desktop = pyatspi.Registry.getDesktop(0)
    Atspi.Accessible.clear_cache(desktop)
    for index in range(desktop.childCount):
        app = desktop.getChildAtIndex(index)
        if app is not None and app.get_process_id() == pid and app.get_toolkit_name() == "Qt":
            app.set_cache_mask(Atspi.Cache.NONE)
            return app
    return None


def children(node):
    return [node.getChildAtIndex(i) for i in range(node.childCount)]


def descendants(node):
    for child in children(node):
        yield child
        yield from descendants(child)


def role(node):
    """The node's role by name. The accessibility library renamed a push button's role
    "button" (Debian 13's names it so, Debian 12's "push button"); checks go by the role
    itself, named the older way on either."""
    if node.getRole() == Atspi.Role.PUSH_BUTTON:
        return "push button"
    return node.getRoleName()


def states(node):
    return {pyatspi.stateToString(state) for state in node.getState().getStates()}


def extents(node):
    box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return Rect(box.x, box.y, box.width, box.height)


def describe(node):
    return f"{role(node)} {node.name!r}"
