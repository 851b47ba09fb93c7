#!/usr/bin/python3
"""A screen reader's listening without its speech, for benchmarks: registers for the events a
screen reader registers for and, for each, asks the event's source for its role and name, as
a screen reader does before it decides what to say. Prints "listening" once registered and,
when ended (SIGTERM or SIGINT), how many events it heard.

Usage: atspi_listener.py
"""
import signal

import pyatspi
from gi.repository import GLib

EVENTS = [
    "object:children-changed", "object:state-changed", "object:property-change",
    "object:selection-changed", "object:active-descendant-changed", "object:text-changed",
    "object:text-caret-moved", "object:row-inserted", "object:row-deleted",
    "object:model-changed", "object:visible-data-changed", "object:column-inserted",
    "object:column-deleted", "window:activate", "window:deactivate", "focus:",
]
heard = 0


def on_event(event):
    global heard
    heard += 1
    try:
        event.source.getRole()
        event.source.name
    except Exception:  # an object that went away meanwhile
        pass


def stop():
    pyatspi.Registry.stop()
    return False


for name in EVENTS:
    pyatspi.Registry.registerEventListener(on_event, name)
for number in (signal.SIGTERM, signal.SIGINT):
    GLib.unix_signal_add(GLib.PRIORITY_HIGH, number, stop)
GLib.idle_add(lambda: print("listening", flush=True) and False)
pyatspi.Registry.start()
print("heard %d events" % heard, flush=True)
