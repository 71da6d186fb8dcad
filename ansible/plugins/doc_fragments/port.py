# -*- coding: utf-8 -*-
# The options every module of quillon.modem shares: where the modem is and how quillon-cli reaches it.

from __future__ import absolute_import, division, print_function

__metaclass__ = type


class ModuleDocFragment(object):
    DOCUMENTATION = r"""
options:
  port:
    description:
      - The modem's serial port (C(/dev/ttyUSB0)), or a port server's URL
        (C(rfc2217://HOST:PORT), C(socket://HOST:PORT) and their C(+tls) forms).
      - With I(simulated), just a name.
    type: str
  ports:
    description:
      - Several ports, run at once in one quillon-cli call; each gets a record of its own.
    type: list
    elements: str
  baud:
    description: The line speed.
    type: int
    default: 115200
  timeout:
    description:
      - Give up when the modem has not switched on after this many seconds.
      - By default quillon-cli waits until it is switched on.
    type: int
  running:
    description:
      - The modem is in its configuration program already; read it without waiting for power-on.
      - Without it, switch the modem on after the task has started.
    type: bool
    default: false
  simulated:
    description: Use quillon-cli's built-in simulated modem for each port (for trying a playbook out).
    type: bool
    default: false
  cli:
    description: The quillon-cli program, by path or by a name looked up on C(PATH).
    type: path
    default: quillon-cli
notes:
  - The module runs quillon-cli on the host it runs on; with C(delegate_to) the controller
    reaches modems on port servers through their URLs.
"""
