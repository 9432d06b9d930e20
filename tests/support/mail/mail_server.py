"""An SMTP server on the loopback interface. It prints its port, and adds a line of JSON to a file for each message.

Usage: mail_server.py FILE [CERTIFICATE KEY]. With a certificate it demands STARTTLS and the login pat / s3cret.
It refuses every recipient called "nobody", and ends when its standard input does.
"""

import asyncio
import base64
import email
import email.policy
import json
import ssl
import sys

from aiosmtpd.smtp import SMTP, AuthResult


class Handler:
    async def handle_RCPT(self, server, session, envelope, address, options):
        if address.startswith("nobody@"):
            return "550 No such user"
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        message = email.message_from_bytes(envelope.content, policy=email.policy.default)
        bodies = {form: message.get_body([form]) for form in ("plain", "html")}
        line = json.dumps({
            "recipients": envelope.rcpt_tos,
            "headers": {name: str(value) for name, value in message.items()},
            "bodies": {form: body.get_content() for form, body in bodies.items() if body},
            "attachments": {part.get_filename(): base64.b64encode(part.get_payload(decode=True)).decode()
                            for part in message.iter_attachments()},
        })
        with open(sys.argv[1], "a") as inbox:
            print(line, file=inbox)
        return "250 OK"


def check_login(server, session, envelope, mechanism, credentials):
    return AuthResult(success=tuple(credentials) == (b"pat", b"s3cret"), handled=False)


async def main():
    options = {"hostname": "localhost"}
    if len(sys.argv) > 2:
        context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        context.load_cert_chain(*sys.argv[2:4])
        options.update(tls_context=context, require_starttls=True, auth_required=True, authenticator=check_login)
    loop = asyncio.get_running_loop()
    server = await loop.create_server(lambda: SMTP(Handler(), **options), "127.0.0.1", 0)
    print(server.sockets[0].getsockname()[1], flush=True)
    await loop.run_in_executor(None, sys.stdin.read)


asyncio.run(main())
