#!/usr/bin/python
# -*- coding: utf-8 -*-

from __future__ import absolute_import, division, print_function

__metaclass__ = type

DOCUMENTATION = r"""
module: firmware
short_description: Upload a firmware image to a Quillon modem unless it runs that version
description:
  - With I(version), reads the modem's version (C(quillon-cli version), its AT+VER reply)
    first and uploads only to a modem whose reply does not contain that text.
  - The upload goes to the modem's loader, which listens only at power-on; switch the modem
    off and on once the upload has started (I(timeout) limits the wait).
  - Check mode reads the version and reports whether an upload would happen.
version_added: "0.1.0"
author: Quillon developers
extends_documentation_fragment: quillon.modem.port
options:
  image:
    description: The firmware image (a C(.bin) file) on the host the module runs on.
    type: path
    required: true
  version:
    description:
      - "The version the modem's reply must name, whole, for the upload to be left out,
        for example C(2.1.0) for C(+VER: 2.1.0 (build 0415)); C(2.1) does not match that reply."
      - Without it, the image is always uploaded.
    type: str
  running:
    description:
      - The modem is in its configuration program already when its version is read.
      - The upload itself always waits for the modem's power-on.
attributes:
  check_mode:
    support: full
  diff_mode:
    support: none
seealso:
  - module: quillon.modem.settings
"""

EXAMPLES = r"""
- name: Bring the modem to firmware 2.2.0
  quillon.modem.firmware:
    port: /dev/ttyUSB0
    image: /srv/quillon/firmware-2.2.0.bin
    version: "2.2.0"
    running: true
    timeout: 120
"""

RETURN = r"""
ports:
  description: One record per port, in the order given.
  returned: always
  type: list
  elements: dict
  contains:
    port:
      description: The port as given.
      type: str
    version:
      description: The modem's version reply before the upload.
      type: str
      returned: when I(version) is given
      sample: "+VER: 2.1.0 (build 0415)"
    upload:
      description: Whether the image was (in check mode, would be) uploaded.
      type: bool
    frames:
      description: The image's frames.
      type: int
      returned: when uploaded
    acknowledged:
      description: The frames the loader took.
      type: int
      returned: when uploaded
    reason:
      description: Why the port failed.
      type: str
      returned: when the port failed
"""

import re

from ansible.module_utils.basic import AnsibleModule

from ansible_collections.quillon.modem.plugins.module_utils.quillon_cli import (
    PORT_MUTUALLY_EXCLUSIVE,
    PORT_REQUIRED_ONE_OF,
    QuillonCli,
    port_argument_spec,
)


def reports_version(reply, wanted):
    """Whether the reply names `wanted` whole: "2.1" is not "2.1.0", nor "2.1.0" "12.1.0"."""
    return re.search(r"(?<![\w.])%s(?![\w.])" % re.escape(wanted), reply) is not None


def read_versions(cli, wanted, ports):
    """Each port's record with its version reply, and whether it needs the image."""
    for port, record in zip(ports, cli.records(cli.run("version", cli.port_arguments()))):
        port["version"] = record.get("version")
        if not record.get("ok"):
            port["reason"] = record.get("reason", "the version could not be read")
        else:
            port["upload"] = not reports_version(record.get("version") or "", wanted)


def upload(cli, image, ports):
    pending = [port for port in ports if port["upload"] and "reason" not in port]
    if not pending:
        return
    names = [port["port"] for port in pending]
    # The loader is reached at power-on only: there is no running form of the upload.
    arguments = cli.port_arguments(names, running=False) + [image]
    for port, record in zip(pending, cli.records(cli.run("upload", arguments), names)):
        port["frames"] = record.get("frames", 0)
        port["acknowledged"] = record.get("acknowledged", 0)
        if not record.get("ok"):
            port["reason"] = record.get("reason", "the upload failed")


def main():
    argument_spec = port_argument_spec()
    argument_spec.update(image=dict(type="path", required=True), version=dict(type="str"))
    module = AnsibleModule(argument_spec=argument_spec, mutually_exclusive=PORT_MUTUALLY_EXCLUSIVE,
                           required_one_of=PORT_REQUIRED_ONE_OF, supports_check_mode=True)
    cli = QuillonCli(module)
    wanted = module.params["version"]
    ports = [dict(port=port, upload=True) for port in cli.ports]
    if wanted:
        read_versions(cli, wanted, ports)
    if not module.check_mode:
        upload(cli, module.params["image"], ports)
    uploads = [port for port in ports if port["upload"] and "reason" not in port]
    result = dict(changed=bool(uploads), ports=ports)
    failed = [port for port in ports if "reason" in port]
    if failed:
        module.fail_json(msg="; ".join("%s: %s" % (port["port"], port["reason"]) for port in failed), **result)
    if not uploads:
        result.update(skipped=True, msg="the modem reports %s already" % wanted)
    module.exit_json(**result)


if __name__ == "__main__":
    main()
