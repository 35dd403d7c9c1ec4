#!/usr/bin/python3
"""A loopback FTP server for tests and benchmarks, able to stage faults.

Listens on 127.0.0.1 on a free port and prints "port N" once it is ready.
Faults (--fault):
  refuse-stor   every STOR is answered "553 Could not create file."
  die           the process ends once --after bytes of a file have arrived
  hang          the process stops (SIGSTOP) once --after bytes have arrived
  full          writing a file fails with "no space left" past --after bytes
  split-welcome a multi-line welcome sent in pieces that cut lines apart
  user-230      USER is answered "230" at once
"""
import argparse
import errno
import os
import signal
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.filesystems import AbstractedFS
from pyftpdlib.handlers import DTPHandler, FTPHandler
from pyftpdlib.servers import FTPServer

parser = argparse.ArgumentParser()
parser.add_argument("--root", required=True)
parser.add_argument("--user", default="alice")
parser.add_argument("--password", default="secret")
parser.add_argument("--fault", default="none")
parser.add_argument("--after", type=int, default=0)
parser.add_argument("--log", help="file that gets every command line received")
args = parser.parse_args()


class FullFile:
    """A file on a disk that fills up after a number of bytes."""

    def __init__(self, file):
        self._file = file
        self._written = 0

    def write(self, data):
        if self._written + len(data) > args.after:
            raise OSError(errno.ENOSPC, os.strerror(errno.ENOSPC))
        self._written += len(data)
        return self._file.write(data)

    def __getattr__(self, name):
        return getattr(self._file, name)


class Filesystem(AbstractedFS):
    def open(self, filename, mode):
        file = super().open(filename, mode)
        return FullFile(file) if args.fault == "full" and "w" in mode else file


class Dtp(DTPHandler):
    def handle_read(self):
        super().handle_read()
        if self.tot_bytes_received >= args.after:
            if args.fault == "die":
                os._exit(3)
            if args.fault == "hang":
                os.kill(os.getpid(), signal.SIGSTOP)

    handle_read_event = handle_read


class Handler(FTPHandler):
    dtp_handler = Dtp
    abstracted_fs = Filesystem
    auth_failed_timeout = 0

    def handle(self):
        if args.fault != "split-welcome":
            return super().handle()
        pieces = ["220-Welcome to the", " test server\r\n220-It has", " three lines\r\n22",
                  "0 Ready.\r\n"]
        for i, piece in enumerate(pieces):
            self.ioloop.call_later(0.05 * i, self.push, piece)

    def pre_process_command(self, line, cmd, arg):
        if args.log:
            with open(args.log, "a") as log:
                log.write(line + "\n")
        return super().pre_process_command(line, cmd, arg)

    def ftp_STOR(self, file, mode="w"):
        if args.fault == "refuse-stor":
            self.respond("553 Could not create file.")
            return
        return super().ftp_STOR(file, mode)

    def ftp_USER(self, line):
        if args.fault == "user-230":
            self.respond("230 Login successful.")
            return
        return super().ftp_USER(line)


authorizer = DummyAuthorizer()
authorizer.add_user(args.user, args.password, args.root, perm="elradfmwMT")
Handler.authorizer = authorizer
server = FTPServer(("127.0.0.1", 0), Handler)
print("port %d" % server.address[1], flush=True)
sys.stdout.close()
server.serve_forever(handle_exit=True)
