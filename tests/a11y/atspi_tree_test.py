#!/usr/bin/python3
"""What a screen reader sees of padrao and of the standard dialog, read over AT-SPI.

Starts its own X server (Xvfb), a private session bus, the accessibility bus with its registry,
and switches accessibility on as a screen reader does (org.a11y.Status IsEnabled on the session
bus). Then it reads the accessible tree of padrao's main window and of a dialog built on the
library, compares them with the same windows made of Qt's own widgets, and presses the dialog's
OK button through its AT-SPI action. Every process it starts is stopped by it, every wait is
bounded, and it fails with a message rather than hang.

usage: atspi_tree_test.py PADRAO OKCANCEL_DIALOG PLAIN_QT_FIXTURE
"""
import os
import signal
import subprocess
import sys
import tempfile
import time

TOTAL_SECONDS = 150
processes = []


def fail(message):
    print("FAIL: " + message, flush=True)
    sys.exit(1)


def end_with_this_process():
    """In the child: the kernel kills it when this test ends, however the test ends."""
    import ctypes
    ctypes.CDLL(None, use_errno=True).prctl(1, signal.SIGKILL)  # PR_SET_PDEATHSIG


def start(args, env=None, **kwargs):
    process = subprocess.Popen(args, env=env, start_new_session=True,
                               preexec_fn=end_with_this_process, **kwargs)
    processes.append(process)
    return process


def stop_all():
    for process in reversed(processes):
        if process.poll() is None:
            try:
                os.killpg(process.pid, signal.SIGTERM)
            except ProcessLookupError:
                pass
    deadline = time.monotonic() + 5
    for process in reversed(processes):
        try:
            process.wait(max(0.1, deadline - time.monotonic()))
        except subprocess.TimeoutExpired:
            os.killpg(process.pid, signal.SIGKILL)
            process.wait()


def read_line(process, what, seconds=10):
    """The first line a process writes to its standard output, within `seconds`."""
    import select
    ready, _, _ = select.select([process.stdout], [], [], seconds)
    if not ready:
        fail(what + " said nothing within %d s" % seconds)
    line = process.stdout.readline().decode().strip()
    if not line:
        fail(what + " ended before it was ready (exit %s)" % process.poll())
    return line


def set_up_session(runtime_dir):
    """Xvfb, a session bus and the accessibility bus, with accessibility on; the environment."""
    read_fd, write_fd = os.pipe()
    # -noreset: by default the server resets when its last client leaves and refuses
    # connections meanwhile, so a program starting just after another client left would fail.
    xvfb = start(["Xvfb", "-displayfd", str(write_fd), "-screen", "0", "1280x1024x24",
                  "-nolisten", "tcp", "-noreset"], pass_fds=[write_fd], stderr=subprocess.DEVNULL)
    os.close(write_fd)
    with os.fdopen(read_fd) as pipe:
        import select
        if not select.select([pipe], [], [], 15)[0]:
            fail("Xvfb did not start within 15 s")
        number = pipe.readline().strip()
    if not number:
        fail("Xvfb ended at start (exit %s)" % xvfb.poll())
    env = dict(os.environ, DISPLAY=":" + number, XDG_RUNTIME_DIR=runtime_dir,
               QT_QPA_PLATFORM="xcb")
    for name in ("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "AT_SPI_BUS_ADDRESS", "WAYLAND_DISPLAY",
                 "QT_ACCESSIBILITY", "NO_AT_BRIDGE"):
        env.pop(name, None)
    bus = start(["dbus-daemon", "--session", "--nofork", "--print-address=1"], env=env,
                stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    env["DBUS_SESSION_BUS_ADDRESS"] = read_line(bus, "the session bus")
    start(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"], env=env,
          stderr=subprocess.DEVNULL)

    def send(*args):
        return subprocess.run(["dbus-send", "--session", "--print-reply"] + list(args), env=env,
                              capture_output=True, timeout=10)

    # Wait until the launcher owns org.a11y.Bus (asking it earlier would have the session bus
    # start a second launcher), then switch accessibility on, as a screen reader does.
    deadline = time.monotonic() + 15
    while b"boolean true" not in send("--dest=org.freedesktop.DBus", "/org/freedesktop/DBus",
                                      "org.freedesktop.DBus.NameHasOwner",
                                      "string:org.a11y.Bus").stdout:
        if time.monotonic() > deadline:
            fail("the accessibility bus launcher did not start within 15 s")
        time.sleep(0.1)
    result = send("--dest=org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties.Set",
                  "string:org.a11y.Status", "string:IsEnabled", "variant:boolean:true")
    if result.returncode != 0:
        fail("could not switch accessibility on: " + result.stderr.decode().strip())
    return env


def node_summary(node):
    """(role, name, enabled, actions) of an accessible object."""
    import pyatspi
    try:
        action = node.queryAction()
        actions = [action.getName(i) for i in range(action.nActions)]
    except NotImplementedError:
        actions = []
    return (node.getRoleName(), node.name or "", node.getState().contains(pyatspi.STATE_ENABLED),
            actions)


def tree(node, depth=0, into=None):
    """Every object under `node` as (depth, role, name, enabled, actions, object)."""
    into = [] if into is None else into
    into.append((depth,) + node_summary(node) + (node,))
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            tree(child, depth + 1, into)
    return into


def print_tree(title, nodes):
    print("--- " + title, flush=True)
    for depth, role, name, enabled, actions, _ in nodes:
        extra = ("" if enabled else " [disabled]") + (" actions=%s" % actions if actions else "")
        print("%s%s %r%s" % ("  " * depth, role, name, extra), flush=True)


def wait_for_window(program, process, title):
    """The accessible tree of `program`'s top-level window named `title`, once it is shown."""
    import pyatspi
    desktop = pyatspi.Registry.getDesktop(0)
    deadline = time.monotonic() + 20
    while time.monotonic() < deadline:
        if process.poll() is not None:
            fail("%s ended with %s before its window showed" % (program, process.returncode))
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            try:
                if app is None or app.get_process_id() != process.pid:
                    continue
                for j in range(app.childCount):
                    window = app.getChildAtIndex(j)
                    if window is not None and window.name == title:
                        return tree(window)
            except Exception:  # an application going away mid-read
                continue
        time.sleep(0.2)
    fail("no window %r of %s appeared over AT-SPI within 20 s" % (title, program))


def find(nodes, role=None, name=None, below=None):
    """The objects matching role and name, under `below` (an entry of the same list) if given."""
    found = []
    start_index = 0 if below is None else nodes.index(below) + 1
    for entry in nodes[start_index:]:
        if below is not None and entry[0] <= below[0]:
            break
        if (role is None or entry[1] == role) and (name is None or entry[2] == name):
            found.append(entry)
    return found


def one(nodes, what, **kwargs):
    found = find(nodes, **kwargs)
    if len(found) != 1:
        fail("expected one %s (%s), found %d" % (what, kwargs, len(found)))
    return found[0]


def press(entry, program):
    depth, role, name, enabled, actions, node = entry
    if "Press" not in actions:
        fail("%s: %r has no Press action (%s)" % (program, name, actions))
    if not node.queryAction().doAction(actions.index("Press")):
        fail("%s: the Press action of %r was refused" % (program, name))


def wait_exit(process, program, seconds=15):
    try:
        return process.wait(seconds)
    except subprocess.TimeoutExpired:
        fail("%s did not end within %d s of pressing OK" % (program, seconds))


def check_main_window(padrao, fixture):
    mine, plain = padrao[0], fixture[0]
    if mine[1] != plain[1] or mine[2] != "FMenu":
        fail("main window: %s %r, a plain Qt main window: %s %r" % (mine[1:3] + plain[1:3]))
    # The title in the header, inside the header panel as the plain label is inside its frame.
    plain_label = one(fixture, "plain title", name="FMenu", role="label")
    label = one(padrao, "header title", name="FMenu", role=plain_label[1])
    panel_role, frame_role = label[5].parent.getRoleName(), plain_label[5].parent.getRoleName()
    if panel_role != frame_role:
        fail("header panel role %s, a plain QFrame's: %s" % (panel_role, frame_role))
    # The status bar, and its panel as a child named by its text.
    plain_bar = one(fixture, "plain status bar", role="status bar")
    bar = one(padrao, "status bar", role=plain_bar[1])
    plain_panel = one(fixture, "plain status text", name="padrao", below=plain_bar)
    one(padrao, "status panel", role=plain_panel[1], name="padrao", below=bar)
    # Nothing a screen reader would read as noise: no filler objects (the size grip is an
    # unknown object in both, as Qt reports its grip).
    noise = [e[1:3] for e in padrao if e[1] == "filler"]
    if noise:
        fail("objects of no use to a screen reader: %s" % noise)


def check_dialog(dialog, fixture):
    if dialog[0][1] != fixture[0][1] or dialog[0][1] != "dialog":
        fail("dialog role %s, a plain QDialog: %s" % (dialog[0][1], fixture[0][1]))
    title_role = one(fixture, "plain dialog title", name="FPadraoOkCancel", role="label")[1]
    one(dialog, "dialog title", name="FPadraoOkCancel", role=title_role)
    for caption in ("F2 - Ok", "ESC - Cancel"):
        plain = one(fixture, "plain button " + caption, name=caption)
        mine = one(dialog, "button " + caption, name=caption, role=plain[1])
        if not mine[3]:
            fail("button %r is disabled" % caption)
        if "Press" not in mine[4] or "Press" not in plain[4]:
            fail("button %r actions %s, a QPushButton's: %s" % (caption, mine[4], plain[4]))


def main():
    if len(sys.argv) != 4:
        fail(__doc__)
    padrao_path, dialog_path, fixture_path = sys.argv[1:4]
    signal.signal(signal.SIGALRM, lambda *_: fail("gave up after %d s" % TOTAL_SECONDS))
    signal.alarm(TOTAL_SECONDS)
    with tempfile.TemporaryDirectory(prefix="padrao-a11y-") as runtime_dir:
        os.chmod(runtime_dir, 0o700)
        try:
            env = set_up_session(runtime_dir)
            os.environ.update({k: env[k] for k in ("DISPLAY", "DBUS_SESSION_BUS_ADDRESS")})
            try:
                import pyatspi  # noqa: F401 (connects to the accessibility bus of this session)
            except ImportError:
                fail("python3-pyatspi is missing: run scripts/setup")

            padrao = start([padrao_path], env=env)
            padrao_tree = wait_for_window("padrao", padrao, "FMenu")
            print_tree("padrao", padrao_tree)
            plain_menu = start([fixture_path, "menu"], env=env)
            plain_menu_tree = wait_for_window("plain Qt main window", plain_menu, "FMenu")
            print_tree("plain Qt main window", plain_menu_tree)
            check_main_window(padrao_tree, plain_menu_tree)

            dialog = start([dialog_path], env=env)
            dialog_tree = wait_for_window("the OK/Cancel dialog", dialog, "FPadraoOkCancel")
            print_tree("TFPadraoOkCancel", dialog_tree)
            plain_dialog = start([fixture_path, "dialog"], env=env)
            plain_dialog_tree = wait_for_window("plain Qt dialog", plain_dialog, "FPadraoOkCancel")
            print_tree("plain Qt dialog", plain_dialog_tree)
            check_dialog(dialog_tree, plain_dialog_tree)

            # OK pressed through AT-SPI ends each dialog as accepted.
            press(one(plain_dialog_tree, "plain OK", name="F2 - Ok"), "plain Qt dialog")
            if wait_exit(plain_dialog, "plain Qt dialog") != 0:
                fail("the plain Qt dialog ended with %s" % plain_dialog.returncode)
            press(one(dialog_tree, "OK", name="F2 - Ok"), "the OK/Cancel dialog")
            code = wait_exit(dialog, "the OK/Cancel dialog")
            if code != 0:
                fail("the OK/Cancel dialog ended with %d, not 0 (mrOk)" % code)
            print("PASS", flush=True)
        finally:
            stop_all()


if __name__ == "__main__":
    main()
