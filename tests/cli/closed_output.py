"""hexlor-cli writing its help into a pipe whose reader is gone, and onto a full disk."""
import os
import subprocess
import sys

cli = sys.argv[1]
failures = []

reader, writer = os.pipe()
os.close(reader)
status = subprocess.call([cli, "help"], stdout=writer, stderr=subprocess.DEVNULL)
os.close(writer)
if status != 1:
    failures.append(f"into a closed pipe: exit status {status}, not 1")

if os.path.exists("/dev/full"):
    with open("/dev/full", "wb") as full:
        status = subprocess.call([cli, "help"], stdout=full, stderr=subprocess.DEVNULL)
    if status != 1:
        failures.append(f"onto a full disk: exit status {status}, not 1")

for failure in failures:
    print(failure)
sys.exit(1 if failures else 0)
