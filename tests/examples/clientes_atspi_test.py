#!/usr/bin/python3
"""What a screen reader sees of clientes, read over AT-SPI: every field of the customer dialog
and the list's search edit carry the name of the label beside them.

Uses the private session of the library's screen-reader test (its own X server, session bus and
accessibility bus), opens the list and the dialog through their buttons' AT-SPI actions, as a
screen-reader user does, and fails with a message rather than hang.

usage: clientes_atspi_test.py CLIENTES
"""
import os
import signal
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "a11y"))
import atspi_tree_test as session  # noqa: E402

TOTAL_SECONDS = 120

# The dialog's fields, each named by its label.
FIELDS = ["Nome", "Cidade", "UF", "Telefone", "E-mail", "Cadastro", "Ativo"]


def named_field(nodes, name, where):
    """The one object named `name` that is not the label showing that name."""
    found = [e for e in session.find(nodes, name=name) if e[1] != "label"]
    if len(found) != 1:
        session.print_tree(where, nodes)
        session.fail("%s: expected one field named %r, found %s" %
                     (where, name, [e[1] for e in found]))
    return found[0]


def main():
    if len(sys.argv) != 2:
        session.fail(__doc__)
    clientes = sys.argv[1]
    signal.signal(signal.SIGALRM, lambda *_: session.fail("gave up after %d s" % TOTAL_SECONDS))
    signal.alarm(TOTAL_SECONDS)
    with tempfile.TemporaryDirectory(prefix="clientes-a11y-") as runtime_dir:
        os.chmod(runtime_dir, 0o700)
        try:
            env = session.set_up_session(runtime_dir)
            os.environ.update({k: env[k] for k in ("DISPLAY", "DBUS_SESSION_BUS_ADDRESS")})
            try:
                import pyatspi  # noqa: F401 (connects to the accessibility bus of this session)
            except ImportError:
                session.fail("python3-pyatspi is missing: run scripts/setup")

            program = session.start([clientes, "--database",
                                     os.path.join(runtime_dir, "clientes.db")], env=env)
            main_window = session.wait_for_window("clientes", program, "Clientes")
            session.press(session.one(main_window, "Clientes button", role="push button",
                                      name="Clientes"), "clientes")
            lista = session.wait_for_window("clientes", program, "Cadastro de clientes")
            named_field(lista, "Pesquisar:", "the customer list")
            session.press(session.one(lista, "Novo button", name="Ins - Novo"), "clientes")
            dialog = session.wait_for_window("clientes", program, "Novo cliente")
            session.print_tree("the customer dialog", dialog)
            for name in FIELDS:
                named_field(dialog, name, "the customer dialog")
            print("PASS", flush=True)
        finally:
            session.stop_all()


if __name__ == "__main__":
    main()
