# cmake -DFROM=folder -DTO=folder -P copy_inventories.cmake: copies the
# rendered inventories (.IND and .DIF) of one folder into another.
file(GLOB inventories ${FROM}/*.IND ${FROM}/*.DIF)
file(COPY ${inventories} DESTINATION ${TO})
